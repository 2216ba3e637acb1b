/*
 * Reads level documents from disk and takes the timed taps out of their hint scripts. ReadLevel
 * turns a key into a path and leaves the reading to ReadText, while ReadHintTaps works on text
 * already loaded. Failures come back as a Result with a message, so callers check it before using
 * the value.
 */
#include "tools/solver/LevelFiles.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Json.h"
#include "engine/resources/InstallPaths.h"
#include "format/HintScript.h"
#include "format/LevelDocument.h"
#include "format/LevelLimits.h"
#include "format/NumberFormat.h"

namespace bt::solver {

std::vector<std::string> OfficialKeys() {
  std::vector<std::string> keys;
  for (int id = 1001; id <= 1020; ++id) keys.push_back(std::to_string(id));
  return keys;
}

std::filesystem::path LevelsDir() { return InstallPaths::LevelsDir(); }

Result<std::string> ReadText(const std::filesystem::path& file) {
  // Binary mode keeps line endings as they are on every platform.
  std::ifstream in(file, std::ios::binary);
  if (!in) return Result<std::string>::Fail("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Result<std::string> ReadLevel(const std::string& key, const std::filesystem::path& dir) {
  return ReadText(dir / (key + ".json"));
}

Result<std::vector<HintTap>> ReadHintTaps(const std::string& json) {
  using R = Result<std::vector<HintTap>>;
  // Depth is checked before parsing, so a deeply nested document is turned down before the parser
  // meets it.
  if (!JsonNestingWithin(json, limits::kMaxDocumentDepth)) return R::Fail("the level nests too deep to read");
  Json doc = Json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return R::Fail("the level is not a JSON object");
  std::vector<HintTap> taps;
  // A missing hint, or one that is not a string, gives an empty list and not an error.
  if (!doc.contains("tutorialHint") || !doc["tutorialHint"].is_string()) return taps;
  std::string script = doc["tutorialHint"].get<std::string>();
  if (script.empty()) return taps;
  std::stringstream steps(script);
  std::string step;
  while (std::getline(steps, step, '+')) {
    auto parsed = HintScript::ParseStep(step);
    if (!parsed) return R::Fail(parsed.error());
    // The search makes its own pours; only the taps are the level's.
    if (parsed->kind == HintStep::Kind::Pour) continue;
    // "t:(x,y)", the form the hint display reads.
    size_t colon = step.find(':');
    size_t comma = step.find(',', colon == std::string::npos ? 0 : colon);
    // The length test comes before step[colon + 1] is read; the shortest text it lets through is
    // "t:(,)".
    if (colon == std::string::npos || comma == std::string::npos || step.size() < colon + 4 ||
        step[colon + 1] != '(' || step.back() != ')')
      return R::Fail("hint step \"" + step + "\" is not t:(x,y)");
    auto t = ParseFloat(step.substr(0, colon));
    // In "1.5:(2,-3)" the colon is at 3 and the comma at 6, so x is one character from 5 and y two
    // from 7.
    auto x = ParseFloat(step.substr(colon + 2, comma - colon - 2));
    auto y = ParseFloat(step.substr(comma + 1, step.size() - comma - 2));
    if (!t || !x || !y) return R::Fail("hint step \"" + step + "\" holds a value that is not a number");
    // Equal times pass. Pours were skipped above, so only taps are compared.
    if (!taps.empty() && *t < taps.back().seconds) return R::Fail("hint step \"" + step + "\" goes back in time");
    taps.push_back({*t, {*x, *y}});
  }
  return taps;
}

}  // namespace bt::solver
