// One row per built-in level: the number shown to the player, its chapter
// and its star water limits.
#pragma once

#include <cstdint>
#include <string>

#include "content/ContentTable.h"

namespace bt {

struct LevelTemplate : ContentTable<LevelTemplate> {
  std::string key;             ///< level id, e.g. "1001"
  std::string name;            ///< "fennel" + index; carried, not shown
  std::string chapterId;       ///< key of the level's ChapterTemplate row
  int32_t index = 0;           ///< the level number shown to the player
  float totalTime = 0;         ///< seconds; carried, not read
  std::string starWaterCount;  ///< water limits for three, two and one star joined by "+"

  static void Fill(TableDictionary<LevelTemplate>& dic);
};

}  // namespace bt
