// The hint script of a level document ("tutorialHint"): steps joined by "+",
// each a time and what the finger shows then.
//
//   "2:(-2,9)"              tap: freeze the game, point at the breakable
//                           object nearest (-2, 9) until it is tapped
//   "0:pour(-9,11,1.98)"    pour: point at (-9, 11) and say "hold 1.98 s";
//                           the game runs on, the step ends at the next touch
//
// Times are seconds of running game time since the script began; time spent
// waiting for the player (a frozen tap step, a pour step not yet touched) does
// not count. Positions are level world units.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace bt {

struct HintStep {
  enum class Kind { Tap, Pour };
  Kind kind = Kind::Tap;
  /// Seconds of running game time since the script began.
  float time = 0;
  /// Where the finger points (world units).
  Vec2 at;
  /// Pour steps: seconds to hold the finger down.
  float holdSeconds = 0;

  static HintStep Tap(float time, Vec2 at) { return {Kind::Tap, time, at, 0}; }
  static HintStep Pour(float time, Vec2 at, float hold) { return {Kind::Pour, time, at, hold}; }
};

namespace HintScript {

/// Longest hold a pour step may ask for, seconds.
inline constexpr float kMaxHoldSeconds = 600;

/// The steps of a script text (split at "+"); an empty text has none.
std::vector<std::string> SplitSteps(const std::string& script);
/// One step. A tap step's position is read leniently, as it always was:
/// drop the first and the last character, split at ","; fewer than two parts
/// give (0, 0) and a part that is not a number reads as 0. A pour step must be
/// exactly "pour(x,y,seconds)" with numbers and seconds above 0.
Result<HintStep> ParseStep(const std::string& step);
/// Every step of a script, or the first step that does not parse.
Result<std::vector<HintStep>> Parse(const std::string& script);
/// "(x,y)" -> (x, y), leniently as above.
Vec2 ToVector2(std::string_view text);

/// The text of one step, numbers in the document form ("1.98", "-9").
std::string Format(const HintStep& step);
/// Steps joined by "+".
std::string Format(const std::vector<HintStep>& steps);

}  // namespace HintScript
}  // namespace bt
