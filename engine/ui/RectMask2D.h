// Clips everything below this node to its rect, for drawing and for the
// pointer (scroll-view viewports). The node's own graphic is not clipped by it.
#pragma once

#include "engine/core/Component.h"

namespace bt::ui {

class RectMask2D : public Component {};

}  // namespace bt::ui
