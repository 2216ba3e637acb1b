// A player's plan for one level: the touches a player makes, step by step,
// in world units and 60 Hz frames. Plans are what the solver searches, what
// levels/solutions.json stores, what the level tests replay and what the
// game's --replay plays; all of them play it as the timeline ToTimeline
// makes, through one TimelinePlayer.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Result.h"
#include "app/play/Timeline.h"

namespace bt::play {

struct PlanStep {
  enum class Op { Press, Hold, Move, Release, Tap, Wait };
  Op op = Op::Wait;
  /// World position of a press, a move or a tap.
  float x = 0, y = 0;
  /// Frames a hold or a wait lasts.
  int frames = 0;

  static PlanStep Press(float x, float y) { return {Op::Press, x, y, 0}; }
  static PlanStep Hold(int frames) { return {Op::Hold, 0, 0, frames}; }
  static PlanStep Move(float x, float y) { return {Op::Move, x, y, 0}; }
  static PlanStep Release() { return {Op::Release, 0, 0, 0}; }
  static PlanStep Tap(float x, float y) { return {Op::Tap, x, y, 0}; }
  static PlanStep Wait(int frames) { return {Op::Wait, 0, 0, frames}; }
};

struct Plan {
  std::vector<PlanStep> steps;

  /// Frames the steps take (a tap takes two: press, then release).
  int Frames() const;
  /// [{"op":"press","x":-3,"y":8},{"op":"hold","frames":60},...]
  Json ToJson() const;
  static Result<Plan> FromJson(const Json& steps);
  /// One line for a person: "press(-3,8) hold 60 release wait 240".
  std::string Describe() const;
  /// The plan as input on the fixed step, world points as given: a press,
  /// move or tap at the step's frame, a release only while pressed, a tap
  /// down for one frame and up the next, and the finger lifted after the
  /// last step if it is still down.
  Timeline ToTimeline() const;
};

}  // namespace bt::play
