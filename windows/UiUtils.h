// Small helpers every window and the level editor use: node lookup, the grey
// tint of locked items, screen-to-local conversion, weighted random choice and
// the tall-screen adjustment.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace bt::Utils {

/// The tint of locked items: 127/255 grey, opaque.
inline constexpr Color UIGrayColor{127.0f / 255.0f, 127.0f / 255.0f, 127.0f / 255.0f, 1.0f};

/// The component T on the node at `namePath` below `parent` ("sp_top/HintBtn");
/// null when there is no such node or it has no T.
template <class T>
T* Find(const Node* parent, std::string_view namePath) {
  if (!parent) return nullptr;
  Node* n = parent->Find(namePath);
  return n ? n->template GetComponent<T>() : nullptr;
}

/// The node at `namePath` below `parent`, or null.
inline Node* FindNode(const Node* parent, std::string_view namePath) {
  return parent ? parent->Find(namePath) : nullptr;
}

/// A screen position (pixels, bottom-left origin) in `parent`'s local space:
/// through the main camera onto the plane z = 0 (depth = minus the camera's
/// z), then into the parent's space. Without a parent, the world point.
/// Without a main camera the error is logged and the screen point is returned.
Vec3 ScreenToLocalPos(Vec2 screen, const Node* parent);

/// A weighted random choice: index i comes up with probability weight i ÷ the
/// sum. All weights 0 (or none) give 0. Uses the game's seeded random source.
int32_t RandomIndex(std::span<const int32_t> weights);

/// How far the list windows' top edge moves down on a tall screen, units.
inline constexpr float kTallScreenTopInset = 88;
/// Screens taller than 2.1 × their width (phones with a notch).
bool IsTallScreen();
/// The tall-screen adjustment of the list windows: on a tall screen the
/// window root's upper-right offset becomes (0, −88), lowering its top edge
/// by 88 units. Returns whether it applied. A node without a rect is logged.
/// On a window with a WindowFit the fit keeps the inset instead, and applies
/// it whenever the screen is tall, also after a resize.
bool TallScreenAdjust(Node* windowRoot);

}  // namespace bt::Utils
