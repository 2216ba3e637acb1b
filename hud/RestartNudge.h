// When a try has come to a standstill without a win (the Duck wedged at a
// tub's rim, on a wall top, behind a box) nothing on screen says what to do
// next. This watch tells when the Duck and all the water have stood still
// long enough, so the HUD can make its restart button pulse; the next touch
// stops the pulse and the watch starts over.
//
// "Still" is judged by how far each body got over a second, not by its speed
// at one instant: settled water keeps trembling in place at a few tenths of
// a unit per second, yet goes nowhere.
//
//   if (nudge.Tick(Time::deltaTime(), Input::GetMouseButtonDown(), watching)) nudge.Sample(places);
//   float s = nudge.Scale(Time::unscaledTime());
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace bt {

class RestartNudge {
 public:
  /// A body that moves on average slower than this (units per second) is still.
  static constexpr float kStillSpeed = 0.05f;
  /// Game seconds everything must stay still before the pulse.
  static constexpr float kStillTime = 4;
  /// Game seconds over which a body's movement is measured.
  static constexpr float kWindow = 1;
  /// The pulse: beats per real second and how much larger the button grows.
  static constexpr float kBeatHz = 1.6f, kSwell = 0.14f;

  /// One frame. `touched`: the finger went down this frame; `watching`: the
  /// try is on and can stall (not won or lost, water poured, no finger down).
  /// True when the places of the Duck and the live water are due (Sample).
  bool Tick(float gameDelta, bool touched, bool watching);
  /// The places of the Duck and every live particle, in a stable order.
  void Sample(const std::vector<Vec2>& places);

  bool Pulsing() const { return pulsing_; }
  /// Game seconds everything has been still so far.
  float StillFor() const { return still_; }
  /// The button's scale this moment, from real seconds: 1 while not pulsing.
  float Scale(float realTime) const;
  void Reset();

 private:
  std::vector<Vec2> start_;
  float window_ = 0;
  bool sampled_ = false;
  float still_ = 0;
  bool pulsing_ = false;
};

}  // namespace bt
