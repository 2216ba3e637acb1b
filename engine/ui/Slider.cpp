/*
 * Maps one float to anchors on the fill and handle rects, and maps presses, drags and navigation
 * moves back to that float. Input goes through SetValue to Set, the one place that writes value_:
 * it clamps, updates the anchors, then raises onValueChanged, so listeners see the rects already
 * moved.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace bt::ui {

float Slider::ClampValue(float v) const {
  // Sorting the limits lets minValue exceed maxValue: with 10 and 0 the range is still 0..10, and
  // a value of 2 normalizes to 0.8.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero below.
  if (Mathf::Approximately(minValue, maxValue)) return 0;
  return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::Set(float v, bool notify) {
  float c = ClampValue(v);
  // An unchanged value raises no event but still refreshes the anchors, since the limits,
  // direction or rects may have changed around it.
  if (c == value_) {
    UpdateVisuals();
    return;
  }
  value_ = c;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::LateUpdate() {
  // Limits may have been changed by code: keep the value inside them.
  float c = ClampValue(value_);
  if (c != value_) Set(c, true);
  Selectable::LateUpdate();
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int axis = Vertical() ? 1 : 0;
  auto setAxis = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    if (Reversed()) setAxis(lo, 1 - t);
    else setAxis(hi, t);
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    float at = Reversed() ? 1 - t : t;
    setAxis(lo, at);
    setAxis(hi, at);
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  // The track is the handle's parent rect, else the fill's, else the slider's own.
  RectTransform* track = nullptr;
  if (RectTransform* h = handleRect.Get()) track = h->Parent();
  if (!track)
    if (RectTransform* f = fillRect.Get()) track = f->Parent();
  if (!track) track = node()->GetComponent<RectTransform>();
  if (!track) return;
  Camera* cam = e.pressEventCamera.Get();
  Vec2 local;
  if (!track->ScreenPointToLocal(e.position, cam, local)) return;
  Rect r = track->LaidOutRect();
  float len = Vertical() ? r.height : r.width;
  if (len <= 0) return;
  float t = Vertical() ? (local.y - r.y) / len : (local.x - r.x) / len;
  t = Mathf::Clamp01(t);
  // RightToLeft with limits 0 and 10: a press a quarter of the way from the left gives 0.25,
  // flipped to 0.75, so the value becomes 7.5, or 8 with wholeNumbers.
  SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable() || e.button != InputButton::Left) return;
  Selectable::OnPointerDown(e);
  UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (!IsActiveAndEnabled() || !IsInteractable() || e.button != InputButton::Left) return;
  UpdateDrag(e);
}

void Slider::OnMove(AxisEventData& e) {
  if (!IsInteractable()) return;
  float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
  bool horizontalMove = e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right;
  // A move across the slider's axis returns before Use, leaving the event unused.
  if (horizontalMove == Vertical()) return;
  float sign = (e.moveDir == MoveDirection::Right || e.moveDir == MoveDirection::Up) ? 1.0f : -1.0f;
  if (Reversed()) sign = -sign;
  SetValue(value_ + sign * step);
  e.Use();
}

}  // namespace bt::ui
