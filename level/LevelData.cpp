/*
 * Keeps one level's record: the constructor looks up its content row once, and the thresholds and
 * lock answer are worked out on demand. Thresholds are parsed once and cached, while the lock is
 * judged afresh on each call because it depends on the preceding level's grade.
 */
#include "level/LevelData.h"

#include "content/ChapterTemplate.h"
#include "content/LevelTemplate.h"
#include "engine/core/Log.h"
#include "format/NumberFormat.h"
#include "level/LevelCatalog.h"
#include "level/SceneSetting.h"
#include "level/Seams.h"

namespace bt {

LevelData::LevelData(std::string k, int index) : key(std::move(k)), jsonIndex(index) {
  baseData = LevelTemplate::Tem(key);
}

void LevelData::SetPassGrade(int grade) {
  if (grade > _passGrade) _passGrade = grade;
}

const std::vector<float>& LevelData::StarWaterCount() {
  // The optional itself marks the parse as done, so even an empty result is cached and its error
  // logged once.
  if (starTime) return *starTime;
  starTime.emplace();
  if (!baseData) {
    Log::Error("<color=red>LevelData " + key + ": no LevelTemplate row, so no star thresholds</color>");
    return *starTime;
  }
  const std::string& text = baseData->starWaterCount;
  size_t start = 0;
  // For "600+500+400" start runs 0, 4, 8; the last piece finds no plus and ends the loop.
  while (start <= text.size()) {
    size_t plus = text.find('+', start);
    std::string piece = text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (auto v = ParseFloat(piece)) {
      starTime->push_back(*v);
    } else {
      // A threshold that is not a number is left out rather than read as 0,
      // which would take every star away.
      Log::Error("<color=red>LevelData " + key + ": starWaterCount piece is not a number: \"" + piece + "\"</color>");
    }
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  return *starTime;
}

bool LevelData::IsLock() const {
  if (key == SceneSetting::inst().FristLevelId) return false;
  if (baseData)
    if (const ChapterTemplate* chapter = ChapterTemplate::Tem(baseData->chapterId); chapter && chapter->startLevel == key)
      return false;
  // Level 5 opens once level 4 has a grade above 0; index 0 or no registered catalog leaves it
  // locked here.
  LevelCatalog* catalog = Seams::Get().profile.catalog;
  LevelData* previous = catalog && jsonIndex > 0 ? catalog->GetLevelData(jsonIndex - 1) : nullptr;
  return !(previous && previous->passGrade() > 0);
}

}  // namespace bt
