#include "tools/fuzz/Targets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "format/LevelDocument.h"
#include "format/LevelPack.h"
#include "level/LevelStage.h"
#include "tools/pack/PackTool.h"
#include "tools/solver/LevelRunner.h"

namespace bt::fuzz {

namespace {

// More log lines than this for one input is a reader that does not stop:
// the count is the work bound, the same on every machine.
constexpr long kMaxLogLinesPerInput = 20000;

// Objects times frames played per document.
constexpr size_t kObjectFramesPerInput = 3000;

long gLogLines = 0;
std::filesystem::path gWorkDir;

void StartInput() { gLogLines = 0; }

std::string Head(std::string_view text, size_t n = 200) {
  return std::string(text.substr(0, n)) + (text.size() > n ? "..." : "");
}

}  // namespace

void CheckFailed(std::string_view what, std::string_view detail) {
  std::string text = "fuzz check failed: " + std::string(what) + "\n";
  if (!detail.empty()) text += "  detail: " + std::string(detail) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  std::abort();
}

void PrepareTarget(Target target, const std::filesystem::path& workDir) {
  gWorkDir = workDir;
  std::filesystem::create_directories(workDir);
  if (target == Target::Document) solver::PrepareHeadless(workDir / "data");
  // Logging on, as in a development build: every message is formatted and
  // counted, none printed.
  Log::SetEnabled(true);
  Log::AddSink([](const LogEntry& entry) {
    if (++gLogLines > kMaxLogLinesPerInput)
      CheckFailed("more than 20000 log lines for one input", Head(entry.text));
  });
}

void RunDocument(std::string_view input) {
  StartInput();
  const std::string json(input);
  std::string written;
  solver::LevelSession session("1001", json);
  if (LevelStage* stage = session.Stage()) {
    // Written as loaded, as the editor saves a level.
    written = stage->GetJson();
    // A player's first seconds: wait, hold a finger above the middle, let go.
    // A crowded level plays fewer frames, so no input costs much more than
    // a hundred objects for 30 frames.
    const size_t objects = std::max<size_t>(stage->loadedObj.size(), 1);
    const int frames = static_cast<int>(std::clamp<size_t>(kObjectFramesPerInput / objects, 9, 45));
    session.RunFrames(frames / 9);
    session.Press({0, 3});
    session.RunFrames(frames * 2 / 3);
    session.Release();
    session.RunFrames(frames - frames / 9 - frames * 2 / 3);
    // Written again after play: where physics took the objects (a rope's
    // ends, say) need not make a level worth loading, but it is a document.
    if (LevelStage* live = session.Stage()) {
      const std::string played = live->GetJson();
      auto doc = LevelDocument::Read(played);
      if (!doc) CheckFailed("the document a played stage wrote does not parse", doc.error() + ": " + Head(played));
    }
    // The attempt ends; the editor never loads a level beside a live play stage.
    LevelStage::DestroyWorld(false);
  }

  // The editor opens the same text and plays it as its preview does.
  LevelLoad edit = LevelStage::LoadAllObjToEditing(json);
  if (edit.ok() && edit.stage && LevelStage::ToPreview().ok()) session.RunFrames(10);
  LevelStage::DestroyWorld(false);
  LevelStage::DestroyWorld(true);

  // What the stage wrote as loaded is a document, and one the editor opens again.
  auto doc = LevelDocument::Read(written);
  if (!doc) CheckFailed("the document a stage wrote does not parse", doc.error() + ": " + Head(written));
  LevelLoad again = LevelStage::LoadAllObjToEditing(written);
  if (!again.ok()) CheckFailed("the document a stage wrote does not load again", again.error + ": " + Head(written));
  LevelStage::DestroyWorld(true);
}

void RunPack(std::string_view input) {
  StartInput();
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  // First as the release game reads it, with logging off, then with every
  // message formatted and counted.
  Log::SetEnabled(false);
  LevelPackContents quiet = LevelPack::Read(bytes);
  Log::SetEnabled(true);
  LevelPackContents pack = LevelPack::Read(bytes);

  std::set<std::string> keys;
  int last = -1;
  for (const LevelPackEntry& entry : pack.entries) {
    if (entry.key.empty()) CheckFailed("the pack reader kept an empty key");
    if (!keys.insert(entry.key).second) CheckFailed("the pack reader kept a key twice", entry.key);
    if (entry.jsonIndex <= last) CheckFailed("the pack reader's positions do not rise");
    if (entry.jsonIndex >= pack.count) CheckFailed("the pack reader kept a position beyond the count");
    if (entry.json.size() > input.size()) CheckFailed("the pack reader made a document longer than the pack");
    last = entry.jsonIndex;
  }
  bool same = quiet.count == pack.count && quiet.entries.size() == pack.entries.size();
  for (size_t i = 0; same && i < pack.entries.size(); ++i)
    same = quiet.entries[i].key == pack.entries[i].key && quiet.entries[i].jsonIndex == pack.entries[i].jsonIndex &&
           quiet.entries[i].json == pack.entries[i].json;
  if (!same) CheckFailed("the pack reads differently with logging off");

  // `brimtide-pack list` reads files: the input goes through one.
  const auto file = gWorkDir / "input.bytes";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
  }
  std::ostringstream out, err;
  RunPackTool({"list", file.string()}, out, err);
}

void RunTarget(Target target, std::string_view input) {
  if (target == Target::Document) RunDocument(input);
  else RunPack(input);
}

}  // namespace bt::fuzz
