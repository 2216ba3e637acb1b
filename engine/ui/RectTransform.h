// The rectangle a UI node occupies, placed relative to its parent's rectangle
// by anchors (fractions of the parent rect), a pivot (fraction of its own
// rect) and offsets in canvas units. The node's local position is written
// from these on every layout pass; rotation and scale stay the node's own.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace bt {
class Camera;
}

namespace bt::ui {

class Canvas;

class RectTransform : public Component {
 public:
  /// Lower-left anchor as a fraction of the parent rect (0,0 = its lower-left corner).
  Vec2 anchorMin{0.5f, 0.5f};
  /// Upper-right anchor as a fraction of the parent rect.
  Vec2 anchorMax{0.5f, 0.5f};
  /// The point of this rect that sits at the node's origin, as a fraction of its size.
  Vec2 pivot{0.5f, 0.5f};
  /// Pivot position relative to the anchors' reference point, canvas units.
  Vec2 anchoredPosition{};
  /// Size beyond the distance between the anchors, canvas units.
  Vec2 sizeDelta{100, 100};

  /// Lower-left corner relative to the lower-left anchor, canvas units.
  Vec2 offsetMin() const { return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
  /// Upper-right corner relative to the upper-right anchor, canvas units.
  Vec2 offsetMax() const {
    return anchoredPosition + Vec2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
  }
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  /// Anchors at one point with this size (keeps the pivot where it is).
  void SetSizeWithCurrentAnchors(Vec2 size);
  /// Stretches over the whole parent rect with zero offsets.
  void StretchToParent();

  /// The rect in this node's local space (origin at the pivot).
  Rect rect() const;
  /// The parent's rect in the parent's local space; empty when the parent has no RectTransform.
  Rect ParentRect() const;
  RectTransform* Parent() const;

  /// Corners in world space: lower-left, upper-left, upper-right, lower-right.
  std::array<Vec2, 4> GetWorldCorners() const;
  /// The axis-aligned world rectangle around the corners.
  Rect WorldRect() const;
  /// The axis-aligned rectangle the rect covers on the screen, pixels (bottom-left origin).
  Rect ScreenRect() const;
  /// World point → this node's local space.
  Vec2 WorldToLocal(Vec2 world) const;

  /// Screen pixels → world point on the plane of this node's canvas (null camera = overlay).
  static Vec2 ScreenToWorld(Vec2 screen, const Camera* cam);
  /// True when the screen point falls inside the rect (seen through `cam`, null = overlay).
  bool ContainsScreenPoint(Vec2 screen, const Camera* cam) const;
  /// Screen point → local point in this rect's space; false when the canvas has no view of it.
  bool ScreenPointToLocal(Vec2 screen, const Camera* cam, Vec2& local) const;
  /// The canvas this node belongs to (nearest in its parents), or null.
  Canvas* canvas() const;

  /// The rect found by the last layout pass (what drawing and raycasts use).
  const Rect& LaidOutRect() const { return laidOut_; }

  /// Places this node from its parent rect now, after placing its ancestors.
  void ForceUpdate();
  /// Places this node's subtree from `parentRect` (the parent's local rect), parents first.
  static void LayoutTree(class Node* node, const Rect& parentRect, bool hasParentRect);

 private:
  friend class Canvas;
  void ApplyFrom(const Rect& parentRect, bool hasParentRect);
  Rect laidOut_{};
  /// A root canvas places its node itself.
  bool drivenByCanvas_ = false;
};

}  // namespace bt::ui
