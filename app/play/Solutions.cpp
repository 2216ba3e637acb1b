/*
 * Loads and saves a map of level keys to solutions as one JSON object. Reading gives up at the
 * first bad entry, so a caller gets the whole map or an error, while writing builds the full text
 * in memory before AtomicFile receives it. Both sides spell the same member names and have to
 * change together.
 */
#include "app/play/Solutions.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Json.h"
#include "engine/resources/AtomicFile.h"
#include "engine/resources/InstallPaths.h"

namespace bt::play {

namespace {

Result<std::string> ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Result<std::string>::Fail("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

Result<Solutions> ReadSolutions(const std::filesystem::path& file) {
  using R = Result<Solutions>;
  Solutions out;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return out;
  auto text = ReadText(file);
  if (!text) return R::Fail(text.error());
  // With exceptions turned off, malformed text comes back as a discarded value that the next check
  // catches.
  Json doc = Json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return R::Fail(file.string() + " is not a JSON object");
  for (auto& [key, value] : doc.items()) {
    if (!value.is_object() || !value.contains("plan")) return R::Fail(key + ": a solution needs a \"plan\"");
    auto plan = Plan::FromJson(value["plan"]);
    if (!plan) return R::Fail(key + ": " + plan.error());
    Solution s;
    s.plan = std::move(*plan);
    // Only the plan is required; an entry holding nothing else loads with zero for these four.
    s.particles = value.value("particles", 0);
    s.stars = value.value("stars", 0);
    s.frame = value.value("frame", 0);
    s.seed = value.value("seed", 0u);
    out[key] = std::move(s);
  }
  return out;
}

Result<bool> WriteSolutions(const std::filesystem::path& file, const Solutions& solutions) {
  std::string text = "{\n";
  bool first = true;
  for (const auto& [key, s] : solutions) {
    // The comma goes before every entry but the first, since JSON allows none after the last.
    if (!first) text += ",\n";
    first = false;
    text += "  \"" + key + "\": {\"particles\": " + std::to_string(s.particles) + ", \"stars\": " +
            std::to_string(s.stars) + ", \"frame\": " + std::to_string(s.frame) +
            ", \"seed\": " + std::to_string(s.seed) + ",\n    \"plan\": " + s.plan.ToJson().dump() + "}";
  }
  text += "\n}\n";
  return AtomicFile::Write(file, text);
}

std::filesystem::path FindSolutionsFile() {
  std::filesystem::path file = InstallPaths::LevelsDir() / "solutions.json";
  std::error_code ec;
  // A directory of that name counts as none.
  return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path();
}

}  // namespace bt::play
