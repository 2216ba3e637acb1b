// Lists of callbacks per pointer or selection notification, set up in code
// or in a template. A trigger takes only the notifications it has entries
// for, so a trigger with a click entry on a list item does not stop the
// list's scroll view from being dragged. Subclasses (the game's pointer-event
// relay) extend what they take through Wants().
#pragma once

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"

namespace bt::ui {

enum class EventTriggerType {
  PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, Drop, Scroll, UpdateSelected,
  Select, Deselect, Move, InitializePotentialDrag, BeginDrag, EndDrag, Submit, Cancel, Count
};

/// The template name of a trigger type ("PointerClick"); false for unknown text.
bool ParseEventTriggerType(const std::string& name, EventTriggerType& out);

class EventTrigger : public Component,
                     public IPointerEnterHandler, public IPointerExitHandler, public IPointerDownHandler,
                     public IPointerUpHandler, public IPointerClickHandler, public IInitializePotentialDragHandler,
                     public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IDropHandler,
                     public IScrollHandler, public IUpdateSelectedHandler, public ISelectHandler,
                     public IDeselectHandler, public IMoveHandler, public ISubmitHandler, public ICancelHandler {
 public:
  struct Entry {
    EventTriggerType eventID;
    Event<BaseEventData&> callback;
  };
  /// A deque: entries keep their place while callbacks add more.
  std::deque<Entry> triggers;

  /// The callbacks of a type, made when missing.
  Event<BaseEventData&>& Add(EventTriggerType type);
  bool HasEntry(EventTriggerType type) const;

  bool WantsEvent(const std::type_info& handler) const override;

  void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override { Run(EventTriggerType::InitializePotentialDrag, e); }
  void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }
  void OnDrop(PointerEventData& e) override { Run(EventTriggerType::Drop, e); }
  void OnScroll(PointerEventData& e) override { Run(EventTriggerType::Scroll, e); }
  void OnUpdateSelected(BaseEventData& e) override { Run(EventTriggerType::UpdateSelected, e); }
  void OnSelect(BaseEventData& e) override { Run(EventTriggerType::Select, e); }
  void OnDeselect(BaseEventData& e) override { Run(EventTriggerType::Deselect, e); }
  void OnMove(AxisEventData& e) override { Run(EventTriggerType::Move, e); }
  void OnSubmit(BaseEventData& e) override { Run(EventTriggerType::Submit, e); }
  void OnCancel(BaseEventData& e) override { Run(EventTriggerType::Cancel, e); }

 protected:
  /// Whether a notification is taken; the base takes those it has entries for.
  virtual bool Wants(EventTriggerType type) const { return HasEntry(type); }
  /// Runs the entries of the type (every entry of it, in order).
  void Run(EventTriggerType type, BaseEventData& e);
};

/// The trigger type a handler interface stands for; Count for none.
EventTriggerType TriggerTypeOf(const std::type_info& handler);

}  // namespace bt::ui
