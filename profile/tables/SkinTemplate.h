// One row per duck skin. The shipped table has no rows: every lookup gives
// null, including the profile's default skin "101".
#pragma once

#include <cstdint>
#include <string>

#include "profile/tables/ContentTable.h"
#include "profile/tables/SkinObtainWay.h"

namespace bt {

struct SkinTemplate : ContentTable<SkinTemplate> {
  std::string key;           ///< skin id
  std::string aniIcon;       ///< resource folder of the animation textures (texture at aniIcon + "/mc")
  std::string icon;          ///< icon resource
  std::string price;         ///< decimal text; for a video skin the number of videos needed
  int32_t obtainWay = 0;     ///< 0 = owned from the start, else a SkinObtainWay value
  std::string yanPartical;   ///< eye-effect resource stem (the home screen adds "home")
  std::string bodyPartical;  ///< body-effect resource

  static void Fill(TableDictionary<SkinTemplate>& dic);
};

}  // namespace bt
