// The built-in level documents (levels/<key>.json), their hint scripts and
// the stored winning plans (levels/solutions.json).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "tools/solver/Plan.h"

namespace bt::solver {

/// Keys of the built-in levels, in pack order.
std::vector<std::string> OfficialKeys();
/// The folder of the built-in level documents (installed, else the source tree).
std::filesystem::path LevelsDir();
Result<std::string> ReadText(const std::filesystem::path& file);
/// levels/<key>.json.
Result<std::string> ReadLevel(const std::string& key, const std::filesystem::path& dir = LevelsDir());

/// One step of a hint script "t:(x,y)": a tap due t seconds into the level.
struct HintTap {
  float seconds = 0;
  Vec2 at;
};
/// The tap steps of the document's "tutorialHint" (its pour steps are left
/// out); a step that does not parse is an error.
Result<std::vector<HintTap>> ReadHintTaps(const std::string& json);

/// A stored solution: the plan and what it earned when it was found.
struct Solution {
  Plan plan;
  int particles = 0;
  int stars = 0;
  int frame = 0;
  uint32_t seed = 0;
};
using Solutions = std::map<std::string, Solution>;

Result<Solutions> ReadSolutions(const std::filesystem::path& file);
/// Writes all solutions, one level per block, keys in order (via a temporary file).
Result<bool> WriteSolutions(const std::filesystem::path& file, const Solutions& solutions);

}  // namespace bt::solver
