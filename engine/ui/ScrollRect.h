// A scroll view: dragging moves the content inside the viewport (clipped by
// a RectMask2D on the viewport); after release it glides on with inertia
// and decelerates, and an elastic scroll view springs back when dragged past
// its ends (a clamped one never goes past them). A drag that starts on an
// item of the content scrolls the view and never clicks the item.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventHandlers.h"

namespace bt::ui {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler, public IBeginDragHandler, public IDragHandler,
                   public IEndDragHandler, public IScrollHandler {
 public:
  WeakRef<RectTransform> content;
  /// The visible area; the scroll view's own rect when not set.
  WeakRef<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  /// Seconds the elastic spring takes to bring the content back, roughly.
  float elasticity = 0.1f;
  bool inertia = true;
  /// Fraction of the speed kept after one second of gliding.
  float decelerationRate = 0.135f;
  /// Canvas units per wheel step.
  float scrollSensitivity = 1;
  /// Raised with normalizedPosition whenever the content moves.
  Event<Vec2> onValueChanged;

  /// Speed of the content, canvas units per second.
  Vec2 velocity{};
  /// 0..1 per axis: (0, 0) shows the content's lower-left end, (1, 1) its upper-right end.
  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }
  /// Stops any gliding.
  void StopMovement() { velocity = {}; }
  bool IsDragging() const { return dragging_; }

  void LateUpdate() override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 private:
  RectTransform* ViewRect();
  void UpdateBounds();
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 p);
  void SetNormalizedAxis(float v, int axis);
  bool ScreenToView(const PointerEventData& e, Vec2& local);

  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
  };
  Bounds viewBounds_{}, contentBounds_{};
  Vec2 pointerStart_{}, contentStart_{}, prevPosition_{};
  Bounds prevView_{}, prevContent_{};
  bool dragging_ = false;
  bool hasPrev_ = false;
};

}  // namespace bt::ui
