// One variant the editor offers for a kind (an entry of SceneSetting::ObjTypeDic).
#pragma once

#include <string>

#include "level/objects/ObjType.h"

namespace bt {

struct ObjTypeEditData {
  /// The kind.
  bt::ObjType key = bt::ObjType::Primitives;
  /// Label in the editor's variant list.
  std::string EditorShowName;
  /// The variant: the "prefabType" value this entry selects.
  std::string ObjType;
};

}  // namespace bt
