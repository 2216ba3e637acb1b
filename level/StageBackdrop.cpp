#include "level/StageBackdrop.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/Template.h"
#include "level/LevelData.h"
#include "content/ChapterTemplate.h"
#include "content/LevelTemplate.h"

namespace bt {

std::string StageBackdrop::TemplateOf(const LevelData& data) {
  if (!data.baseData) return "";
  const ChapterTemplate* chapter = ChapterTemplate::Tem(data.baseData->chapterId);
  return chapter ? chapter->background : "";
}

Node* StageBackdrop::Attach(Node& stageRoot, const LevelData& data) {
  std::string path = TemplateOf(data);
  if (path.empty()) return nullptr;
  auto made = Templates::Instantiate(path, &stageRoot);
  if (!made) {
    Log::Warning("<color=red>level " + data.key + ": no scenery: " + made.error() + "</color>");
    return nullptr;
  }
  (*made)->name = kNodeName;
  return *made;
}

}  // namespace bt
