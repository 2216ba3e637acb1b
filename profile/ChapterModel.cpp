/*
 * Answers chapter questions by turning a chapter row into a run of level keys and looking each up
 * in the profile's catalog. The stars of a chapter are summed from those levels, while the lock
 * check compares the row with the profile's stored star total.
 */
#include "profile/ChapterModel.h"

#include "content/ChapterTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/ParseNumber.h"
#include "level/LevelData.h"
#include "profile/UserModel.h"

namespace bt {

namespace {

/// The level keys of a chapter: startLevel + 0 ... startLevel + num - 1 in decimal.
std::vector<std::string> ChapterLevelKeys(const std::string& chapterId) {
  std::vector<std::string> keys;
  const ChapterTemplate* row = ChapterTemplate::Tem(chapterId);
  if (!row || row->num <= 0) return keys;
  int32_t start = 0;
  if (ReadNumber(row->startLevel, start) != NumberRead::Ok) {
    Log::Error("<color=red>chapter " + chapterId + " has a start level that is not a number: " + row->startLevel +
               "</color>");
    return keys;
  }
  keys.reserve(static_cast<size_t>(row->num));
  // Start level "1001" with num 3 gives "1001", "1002", "1003".
  for (int32_t i = 0; i < row->num; ++i) keys.push_back(std::to_string(start + i));
  return keys;
}

}  // namespace

ChapterModel& ChapterModel::Inst() {
  static ChapterModel inst;
  return inst;
}

int32_t ChapterModel::AllLevelStarNum(const std::string& chapterId) {
  int32_t stars = 0;
  for (LevelData* level : GetChapterAllLevel(chapterId))
    if (level->passGrade() > 0) stars += level->passGrade();
  return stars;
}

int32_t ChapterModel::ChapterIsOpen(const std::string& chapterId) {
  const auto& chapters = ChapterTemplate::Dic();
  // The first row is open whatever its lockStarNum says, so this test comes before the lookup.
  if (!chapters.empty() && chapters[0].key == chapterId) return -1;
  const ChapterTemplate* row = ChapterTemplate::Tem(chapterId);
  if (!row) {
    // A card for a chapter the table does not know must not open it.
    Log::Error("<color=red>chapter table has no row: " + chapterId + "</color>");
    return kUnknownChapter;
  }
  // With lockStarNum 30, a total of 24 gives 6 still missing and a total of 35 gives -5, which is
  // open.
  return row->lockStarNum - UserModel::Inst().GetStarCount();
}

std::vector<LevelData*> ChapterModel::GetChapterAllLevel(const std::string& chapter) {
  std::vector<LevelData*> levels;
  UserModel& user = UserModel::Inst();
  // The pointers belong to the profile and die when its catalog is rebuilt.
  for (const std::string& key : ChapterLevelKeys(chapter))
    if (LevelData* level = user.GetLevelData(key)) levels.push_back(level);
  return levels;
}

}  // namespace bt
