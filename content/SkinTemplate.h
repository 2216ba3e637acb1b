// One row per duck skin: "101", the duck's own look owned from the start,
// and the skins unlocked by watching rewarded videos.
#pragma once

#include <cstdint>
#include <string>

#include "content/ContentTable.h"
#include "content/SkinObtainWay.h"

namespace bt {

struct SkinTemplate : ContentTable<SkinTemplate> {
  std::string key;           ///< skin id
  std::string aniIcon;       ///< resource folder of the skin's look (document at aniIcon + "/mc"); "" = the duck's own
  std::string icon;          ///< icon resource
  std::string price;         ///< decimal text; for a video skin the number of videos needed
  int32_t obtainWay = 0;     ///< 0 = owned from the start, else a SkinObtainWay value
  std::string yanPartical;   ///< eye-effect template stem (the home screen adds "home"); "" = none
  std::string bodyPartical;  ///< body-effect resource

  /// The interface text that names the skin for the player ("skin_" + key).
  std::string NameKey() const { return "skin_" + key; }

  static void Fill(TableDictionary<SkinTemplate>& dic);
};

}  // namespace bt
