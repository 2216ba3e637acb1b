// The chapter questions of the selection screens, answered from the chapter
// and level tables and the profile's best grades. Nothing is cached: every
// call sees the grades as they are now.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace bt {

class LevelData;

class ChapterModel {
 public:
  /// What ChapterIsOpen gives for a chapter that has no row: never open.
  static constexpr int32_t kUnknownChapter = std::numeric_limits<int32_t>::max();

  /// The one instance; it has no state, every operation is also static.
  static ChapterModel& Inst();

  /// Sum of the best grades of the chapter's levels (levels missing from the
  /// catalog count 0); 0 for an unknown chapter or one without levels.
  static int32_t AllLevelStarNum(const std::string& chapterId);
  /// -1 for the table's first chapter; otherwise its lockStarNum minus the
  /// star total: open when <= 0, else the number of stars still missing.
  static int32_t ChapterIsOpen(const std::string& chapterId);
  /// The catalog entries of the chapter's levels in key order, skipping keys missing from the catalog.
  static std::vector<LevelData*> GetChapterAllLevel(const std::string& chapter);
};

}  // namespace bt
