/*
 * Finds the scenery template for a level and builds it under the stage. TemplateOf goes from the
 * level to its chapter and on to the background path, and Attach hands that path to Build. A step
 * that finds nothing passes on null or an empty string, so such a level simply gets no backdrop
 * node.
 */
#include "level/StageBackdrop.h"

#include <charconv>

#include "content/ChapterTemplate.h"
#include "content/LevelTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/Template.h"
#include "level/LevelData.h"

namespace bt {

namespace {

// A whole-number level key; keys with anything else are in no range.
bool KeyNumber(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole text must be used up: "1001b" parses as 1001 but stops before the "b", so it is
  // refused.
  return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

const ChapterTemplate* StageBackdrop::ChapterOf(const std::string& key) {
  // A listed level is settled by its row alone; the number ranges are not tried even if that
  // chapter is not found.
  if (const LevelTemplate* row = LevelTemplate::Tem(key)) return ChapterTemplate::Tem(row->chapterId);
  // A level the level table does not list yet (an author's new one) belongs
  // to the chapter whose numbers it falls among.
  long long n = 0;
  if (!KeyNumber(key, n)) return nullptr;
  for (const ChapterTemplate& chapter : ChapterTemplate::Dic()) {
    long long start = 0;
    // The end is exclusive: start 1001 with num 20 holds 1001 to 1020, and 1021 falls outside. The
    // first matching chapter wins.
    if (KeyNumber(chapter.startLevel, start) && start <= n && n < start + chapter.num) return &chapter;
  }
  return nullptr;
}

std::string StageBackdrop::TemplateOf(const LevelData& data) {
  const ChapterTemplate* chapter = data.baseData ? ChapterTemplate::Tem(data.baseData->chapterId) : ChapterOf(data.key);
  return chapter ? chapter->background : "";
}

std::string StageBackdrop::TemplateOf(const std::string& key) {
  const ChapterTemplate* chapter = ChapterOf(key);
  return chapter ? chapter->background : "";
}

Node* StageBackdrop::Attach(Node& stageRoot, const LevelData& data) {
  return Build(TemplateOf(data), &stageRoot, data.key);
}

Node* StageBackdrop::Attach(Node& stageRoot, const std::string& key) { return Build(TemplateOf(key), &stageRoot, key); }

Node* StageBackdrop::Build(const std::string& path, Node* parent, const std::string& key) {
  // No path means no scenery was asked for, so this is silent, unlike a template that fails to
  // build.
  if (path.empty()) return nullptr;
  auto made = Templates::Instantiate(path, parent);
  if (!made) {
    Log::Warning("<color=red>level " + key + ": no scenery: " + made.error() + "</color>");
    return nullptr;
  }
  (*made)->name = kNodeName;
  return *made;
}

}  // namespace bt
