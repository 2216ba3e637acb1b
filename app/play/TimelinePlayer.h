// Plays a timeline into the running engine's input, frame by frame: each
// input is queued when its frame has been played, so it is applied by the
// next frame, as a finger or a key would be. World points become screen
// pixels through the main camera; screen points taken on a screen of
// another size are scaled to this one. The solver, the level tests and the
// game's --script and --replay all play their input through this class.
#pragma once

#include <cstddef>

#include "app/play/Timeline.h"
#include "engine/core/Math.h"

namespace bt::play {

class TimelinePlayer {
 public:
  explicit TimelinePlayer(Timeline timeline) : timeline_(std::move(timeline)) {}

  /// Queues every input due once `frame` frames have been played since the
  /// level came up (call it before running the next frame).
  void QueueDue(int frame);
  /// Every input has been queued.
  bool Finished() const { return next_ >= timeline_.inputs.size(); }
  const Timeline& timeline() const { return timeline_; }

  /// Screen pixels of a world point through the main camera.
  static Vec2 ScreenOf(Vec2 world);
  /// Where a finger goes to press at a world point: the point itself, unless
  /// a control of the interface (the HUD's buttons, its gauge) covers it;
  /// then the nearest point below it in the same column that only the water's
  /// touch surface covers. The water pours at the finger's x alone, so the
  /// water is the same; only a finger the HUD would catch is moved.
  static Vec2 FingerFor(Vec2 world);
  /// The screen x at which the emitter pours at exactly the world x it pours
  /// at for this point on the headless 768 x 1024 screen the solver plays on
  /// (the same x when this is that screen). A window of another size but the
  /// same shape then plays a plan exactly as the solver did.
  static float PourColumn(Vec2 world);

 private:
  Vec2 ScreenPoint(const TimedInput& in);

  Timeline timeline_;
  size_t next_ = 0;
  // The last world press and where its finger went, so that the release of
  // a tap lands where its press did.
  Vec2 pressWorld_{}, pressScreen_{};
  bool pressed_ = false;
};

}  // namespace bt::play
