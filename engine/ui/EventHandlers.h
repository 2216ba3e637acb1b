// The pointer and selection notifications a component can take. A
// component implements the interfaces it wants; the event system sends each
// notification to the first node, from the one hit upwards, that has a
// component implementing it.
#pragma once

#include <typeinfo>

#include "engine/ui/EventData.h"

namespace bt::ui {

struct IEventSystemHandler {
  virtual ~IEventSystemHandler() = default;
  /// Whether this component takes the notification of handler interface
  /// `handler` right now. Declining lets it go on to the nodes above (a
  /// trigger without a drag entry does not stop its scroll view's drag).
  virtual bool WantsEvent(const std::type_info& handler) const { return true; }
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler : virtual IEventSystemHandler {
  virtual void OnDrop(PointerEventData& e) = 0;
};
struct IScrollHandler : virtual IEventSystemHandler {
  virtual void OnScroll(PointerEventData& e) = 0;
};
struct IUpdateSelectedHandler : virtual IEventSystemHandler {
  virtual void OnUpdateSelected(BaseEventData& e) = 0;
};
struct ISelectHandler : virtual IEventSystemHandler {
  virtual void OnSelect(BaseEventData& e) = 0;
};
struct IDeselectHandler : virtual IEventSystemHandler {
  virtual void OnDeselect(BaseEventData& e) = 0;
};
struct IMoveHandler : virtual IEventSystemHandler {
  virtual void OnMove(AxisEventData& e) = 0;
};
struct ISubmitHandler : virtual IEventSystemHandler {
  virtual void OnSubmit(BaseEventData& e) = 0;
};
struct ICancelHandler : virtual IEventSystemHandler {
  virtual void OnCancel(BaseEventData& e) = 0;
};

}  // namespace bt::ui
