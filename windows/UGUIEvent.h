// The pointer-event relay: on a UI node, on a level object with a collider
// (through the event system's world picker) or on the full-screen touch
// surface. For each notification it first runs the trigger entries of the
// engine's EventTrigger, then raises its own event of the same name.
//
//   auto* relay = node->AddComponent<UGUIEvent>();
//   relay->onPointerDown.Add([](ui::PointerEventData& e, UGUIEvent* sender) { ... e.position ... });
//
// It only takes the notifications someone listens to (or has a trigger entry
// for), so a relay with a click listener on a list item does not stop the
// list's scroll view from being dragged.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/EventTrigger.h"

namespace bt {

class UGUIEvent : public ui::EventTrigger {
 public:
  /// A notification with the event data and the relay that raised it.
  using PointerEvent = Event<ui::PointerEventData&, UGUIEvent*>;
  /// A notification with the event data alone.
  template <class Data>
  using EventParam = Event<Data&>;

  // In field order.
  EventParam<ui::PointerEventData> onBeginDrag;
  EventParam<ui::BaseEventData> onCancel;
  EventParam<ui::BaseEventData> onDeselect;
  PointerEvent onDrag;
  EventParam<ui::PointerEventData> onDrop;
  EventParam<ui::PointerEventData> onEndDrag;
  EventParam<ui::PointerEventData> onInitializePotentialDrag;
  EventParam<ui::AxisEventData> onMove;
  PointerEvent onPointerClick;
  PointerEvent onPointerDown;
  EventParam<ui::PointerEventData> onPointerEnter;
  EventParam<ui::PointerEventData> onPointerExit;
  PointerEvent onPointerUp;
  EventParam<ui::PointerEventData> onScroll;
  EventParam<ui::BaseEventData> onSelect;
  EventParam<ui::BaseEventData> onSubmit;
  EventParam<ui::BaseEventData> onUpdateSelected;

  void OnBeginDrag(ui::PointerEventData& e) override;
  void OnCancel(ui::BaseEventData& e) override;
  void OnDeselect(ui::BaseEventData& e) override;
  void OnDrag(ui::PointerEventData& e) override;
  void OnDrop(ui::PointerEventData& e) override;
  void OnEndDrag(ui::PointerEventData& e) override;
  void OnInitializePotentialDrag(ui::PointerEventData& e) override;
  void OnMove(ui::AxisEventData& e) override;
  void OnPointerClick(ui::PointerEventData& e) override;
  void OnPointerDown(ui::PointerEventData& e) override;
  void OnPointerEnter(ui::PointerEventData& e) override;
  void OnPointerExit(ui::PointerEventData& e) override;
  void OnPointerUp(ui::PointerEventData& e) override;
  void OnScroll(ui::PointerEventData& e) override;
  void OnSelect(ui::BaseEventData& e) override;
  void OnSubmit(ui::BaseEventData& e) override;
  void OnUpdateSelected(ui::BaseEventData& e) override;

 protected:
  bool Wants(ui::EventTriggerType type) const override;

 private:
  bool HasListeners(ui::EventTriggerType type) const;
  template <class E, class D>
  static void Raise(E& event, D& data) {
    if (!event.Empty()) event.Invoke(data);
  }
  void Raise(PointerEvent& event, ui::PointerEventData& data) {
    if (!event.Empty()) event.Invoke(data, this);
  }
};

}  // namespace bt
