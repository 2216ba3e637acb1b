#include "content/SkinTemplate.h"

namespace bt {

// The duck skins. "101" is the duck's own look, owned from the start (it has
// no look document: an empty aniIcon). Every other skin is unlocked by
// rewarded videos, `price` of them; its look is the document at
// aniIcon + "/mc" (colours per part and accessories, docs/home-and-skins.md).
// The store and the new-skin dialog name a skin by the interface text
// NameKey() ("skin_101" ...), like every other text the player reads.
void SkinTemplate::Fill(TableDictionary<SkinTemplate>& dic) {
  //        key    aniIcon       icon  price obtainWay yanPartical bodyPartical
  dic.Add({{}, "101", "", "", "0", 0, "", ""});
  dic.Add({{}, "102", "Skins/102", "", "1", 2, "", ""});
  dic.Add({{}, "103", "Skins/103", "", "2", 2, "", ""});
  dic.Add({{}, "104", "Skins/104", "", "3", 2, "", ""});
  dic.Add({{}, "105", "Skins/105", "", "4", 2, "", ""});
  dic.Add({{}, "106", "Skins/106", "", "6", 2, "", ""});
}

}  // namespace bt
