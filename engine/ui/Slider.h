// A value between minValue and maxValue picked by pressing or dragging
// along the slider. The fill rect grows from the start side to the value;
// the handle rect sits at the value. Both are anchored inside their parents
// (the fill area and the handle area), so their parents' rects are the track.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace bt::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler, public IMoveHandler {
 public:
  WeakRef<RectTransform> fillRect;
  WeakRef<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  /// Values are rounded to whole numbers.
  bool wholeNumbers = false;
  Event<float> onValueChanged;

  float value() const { return value_; }
  /// Sets the value (clamped, rounded for whole numbers); raises onValueChanged when it changes.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  /// 0..1 between minValue and maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t)); }

  void Start() override { UpdateVisuals(); }
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDrag(PointerEventData& e) override;
  void OnMove(AxisEventData& e) override;

 private:
  void Set(float v, bool notify);
  float ClampValue(float v) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  bool Vertical() const { return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom; }
  bool Reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }
  float value_ = 0;
};

}  // namespace bt::ui
