// A timeline of player input on the fixed step: what the finger and the keys
// do, frame by frame, from the moment a level is up. Scripts (--script) are
// timelines written as text, recordings (--record) are timelines the game
// writes, and a stored winning plan becomes one to be replayed. The text
// format is described in docs/command-line.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/input/Input.h"

namespace bt::play {

/// Seed of the random source when neither the script nor --seed gives one
/// (the one the level solver plays with).
inline constexpr uint32_t kDefaultSeed = 12345;
/// Frames a headless run plays past the end of its timeline, waiting for
/// the duck (eight seconds).
inline constexpr int kSettleFrames = 8 * 60;

struct TimedInput {
  enum class Kind { Press, Move, Release, KeyDown, KeyUp, Text, Scroll };
  /// Where a point is given: a world point (through the main camera), a
  /// screen pixel (origin bottom-left), or none (a release where the finger is).
  enum class Space { None, World, Screen };
  /// Frames played since the level came up when the input is queued: it is
  /// applied by frame `frame + 1`.
  int frame = 0;
  Kind kind = Kind::Press;
  Space space = Space::None;
  Vec2 at;
  Key key = Key::Unknown;
  std::string text;
  float scroll = 0;
};

struct Timeline {
  std::vector<TimedInput> inputs;  // in frame order
  /// Frames the timeline lasts (its last input, or the end of its last wait).
  int length = 0;
  std::optional<uint32_t> seed;
  /// The level it was made on ("level KEY"), when it says.
  std::string level;
  /// The screen its screen points were taken on ("screen W H"), when it says.
  int screenWidth = 0, screenHeight = 0;

  /// Reads the text format; errors name the line ("line 3: ...").
  static Result<Timeline> Parse(std::string_view text);
  /// The text format, one input a line with its frame ("@120 press screen 300 700").
  std::string Write() const;
};

/// The name a script uses for a key ("Escape", "A", "Num1"); Unknown when none.
Key KeyNamed(std::string_view name);
const char* KeyName(Key key);

}  // namespace bt::play
