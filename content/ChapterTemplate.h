// One row per chapter: where its levels start, how many there are, the
// star total that opens it and the scenery drawn behind its levels.
#pragma once

#include <cstdint>
#include <string>

#include "content/ContentTable.h"

namespace bt {

struct ChapterTemplate : ContentTable<ChapterTemplate> {
  std::string key;          ///< chapter id, e.g. "1001"
  std::string startLevel;   ///< key of the chapter's first level
  int32_t num = 0;          ///< number of levels: startLevel + 0 ... startLevel + num - 1
  std::string name;         ///< shown on the chapter card
  int32_t lockStarNum = 0;  ///< star total needed to open the chapter
  std::string preChapter;   ///< the previous chapter's key; carried, not read
  std::string background;   ///< template drawn behind the chapter's levels ("" = the plain sky)

  static void Fill(TableDictionary<ChapterTemplate>& dic);
};

}  // namespace bt
