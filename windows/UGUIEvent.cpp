/*
 * Relays UI events to program listeners. Wants tells the event system which notifications this
 * object takes, based on its trigger entries and on which events currently have listeners. A
 * notification then arrives at the matching handler, which runs the base class's trigger entries
 * first and raises the relay's own event second. Both stages get the same data object by
 * reference, so a change made by an entry is visible to the listeners.
 */
#include "windows/UGUIEvent.h"

namespace bt {

using ui::EventTriggerType;

// Looks at the events afresh on each call, so adding or removing a listener changes the answer at
// once. Count is not a notification and gives false.
bool UGUIEvent::HasListeners(EventTriggerType type) const {
  switch (type) {
    case EventTriggerType::BeginDrag: return !onBeginDrag.Empty();
    case EventTriggerType::Cancel: return !onCancel.Empty();
    case EventTriggerType::Deselect: return !onDeselect.Empty();
    case EventTriggerType::Drag: return !onDrag.Empty();
    case EventTriggerType::Drop: return !onDrop.Empty();
    case EventTriggerType::EndDrag: return !onEndDrag.Empty();
    case EventTriggerType::InitializePotentialDrag: return !onInitializePotentialDrag.Empty();
    case EventTriggerType::Move: return !onMove.Empty();
    case EventTriggerType::PointerClick: return !onPointerClick.Empty();
    case EventTriggerType::PointerDown: return !onPointerDown.Empty();
    case EventTriggerType::PointerEnter: return !onPointerEnter.Empty();
    case EventTriggerType::PointerExit: return !onPointerExit.Empty();
    case EventTriggerType::PointerUp: return !onPointerUp.Empty();
    case EventTriggerType::Scroll: return !onScroll.Empty();
    case EventTriggerType::Select: return !onSelect.Empty();
    case EventTriggerType::Submit: return !onSubmit.Empty();
    case EventTriggerType::UpdateSelected: return !onUpdateSelected.Empty();
    case EventTriggerType::Count: break;
  }
  return false;
}

// With only a click listener, PointerDown is wanted although nobody listens to it, but Drag is
// not, which leaves dragging to another object such as a scroll view.
bool UGUIEvent::Wants(EventTriggerType type) const {
  // A press must reach the relay when anyone waits for the release or the
  // drag that follows it: the event system sends those to the pressed object.
  if (type == EventTriggerType::PointerDown &&
      (HasListeners(EventTriggerType::PointerUp) || HasListeners(EventTriggerType::PointerClick) ||
       HasListeners(EventTriggerType::Drag)))
    return true;
  return EventTrigger::Wants(type) || HasListeners(type);
}

// The handlers below share this pattern. Dropping the base call would silence the template's
// trigger entries for that event; an event without listeners is skipped inside Raise.
void UGUIEvent::OnBeginDrag(ui::PointerEventData& e) {
  EventTrigger::OnBeginDrag(e);
  Raise(onBeginDrag, e);
}
void UGUIEvent::OnCancel(ui::BaseEventData& e) {
  EventTrigger::OnCancel(e);
  Raise(onCancel, e);
}
void UGUIEvent::OnDeselect(ui::BaseEventData& e) {
  EventTrigger::OnDeselect(e);
  Raise(onDeselect, e);
}
// onDrag is a PointerEvent, so overload resolution prefers the non-template Raise, which also
// passes this relay as the sender. Click, down and up work the same way; the other events carry
// the data alone.
void UGUIEvent::OnDrag(ui::PointerEventData& e) {
  EventTrigger::OnDrag(e);
  Raise(onDrag, e);
}
void UGUIEvent::OnDrop(ui::PointerEventData& e) {
  EventTrigger::OnDrop(e);
  Raise(onDrop, e);
}
void UGUIEvent::OnEndDrag(ui::PointerEventData& e) {
  EventTrigger::OnEndDrag(e);
  Raise(onEndDrag, e);
}
void UGUIEvent::OnInitializePotentialDrag(ui::PointerEventData& e) {
  EventTrigger::OnInitializePotentialDrag(e);
  Raise(onInitializePotentialDrag, e);
}
void UGUIEvent::OnMove(ui::AxisEventData& e) {
  EventTrigger::OnMove(e);
  Raise(onMove, e);
}
void UGUIEvent::OnPointerClick(ui::PointerEventData& e) {
  EventTrigger::OnPointerClick(e);
  Raise(onPointerClick, e);
}
void UGUIEvent::OnPointerDown(ui::PointerEventData& e) {
  EventTrigger::OnPointerDown(e);
  Raise(onPointerDown, e);
}
void UGUIEvent::OnPointerEnter(ui::PointerEventData& e) {
  EventTrigger::OnPointerEnter(e);
  Raise(onPointerEnter, e);
}
void UGUIEvent::OnPointerExit(ui::PointerEventData& e) {
  EventTrigger::OnPointerExit(e);
  Raise(onPointerExit, e);
}
void UGUIEvent::OnPointerUp(ui::PointerEventData& e) {
  EventTrigger::OnPointerUp(e);
  Raise(onPointerUp, e);
}
void UGUIEvent::OnScroll(ui::PointerEventData& e) {
  EventTrigger::OnScroll(e);
  Raise(onScroll, e);
}
void UGUIEvent::OnSelect(ui::BaseEventData& e) {
  EventTrigger::OnSelect(e);
  Raise(onSelect, e);
}
void UGUIEvent::OnSubmit(ui::BaseEventData& e) {
  EventTrigger::OnSubmit(e);
  Raise(onSubmit, e);
}
void UGUIEvent::OnUpdateSelected(ui::BaseEventData& e) {
  EventTrigger::OnUpdateSelected(e);
  Raise(onUpdateSelected, e);
}

}  // namespace bt
