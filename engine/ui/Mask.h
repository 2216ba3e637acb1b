// A mask shaped by its node's rect: children are clipped to it like a
// RectMask2D (there is no stencil buffer, so the graphic's shape is not
// used); the node's own graphic is drawn only when showMaskGraphic is set.
#pragma once

#include "engine/core/Component.h"

namespace bt::ui {

class Mask : public Component {
 public:
  bool showMaskGraphic = true;
};

}  // namespace bt::ui
