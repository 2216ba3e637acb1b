// The built-in level documents (levels/<key>.json), their hint scripts and
// the stored winning plans (levels/solutions.json).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "app/play/Solutions.h"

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

// The stored solutions live with the plans, where the game reads them too.
using play::ReadSolutions;
using play::Solution;
using play::Solutions;
using play::WriteSolutions;

}  // namespace bt::solver
