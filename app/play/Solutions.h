// The stored winning plans of the built-in levels (levels/solutions.json):
// what the solver writes, what the level tests replay and what the game's
// --replay plays.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "app/play/Plan.h"
#include "engine/core/Result.h"

namespace bt::play {

/// A stored solution: the plan and what it earned when it was found.
struct Solution {
  Plan plan;
  int particles = 0;
  int stars = 0;
  int frame = 0;
  uint32_t seed = 0;
};
using Solutions = std::map<std::string, Solution>;

/// A file that does not exist holds no solutions; one that does not read is an error.
Result<Solutions> ReadSolutions(const std::filesystem::path& file);
/// Writes all solutions, one level per block, keys in order (via a temporary file).
Result<bool> WriteSolutions(const std::filesystem::path& file, const Solutions& solutions);

/// Where the game finds the stored solutions: solutions.json among the
/// built-in levels (InstallPaths::LevelsDir: an installed game's own copy,
/// else the source tree's levels/). Empty when there is none.
std::filesystem::path FindSolutionsFile();

}  // namespace bt::play
