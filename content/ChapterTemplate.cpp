#include "content/ChapterTemplate.h"

namespace bt {

void ChapterTemplate::Fill(TableDictionary<ChapterTemplate>& dic) {
  //        key     startLevel num name      lockStarNum preChapter background
  dic.Add({{}, "1001", "1001", 10, "章节 1", 0, "", "Prefabs/Backdrop/Bathroom"});
  dic.Add({{}, "1002", "1011", 10, "章节 2", 20, "1001", "Prefabs/Backdrop/Garden"});
}

}  // namespace bt
