/*
 * Maps handler interfaces to trigger types and runs the callbacks registered under them. A sender
 * first asks WantsEvent with the handler's type_info; TriggerTypeOf turns that into an enum value
 * and Wants decides. The On... method then calls Run, which invokes the matching entries of the
 * shared triggers list. Add fills that list, and ParseEventTriggerType turns template text into
 * the enum value that Add takes.
 */
#include "engine/ui/EventTrigger.h"

#include <string>
#include <typeindex>

namespace bt::ui {

namespace {
// Indexed by the numeric value of EventTriggerType, so the order must match the enum exactly:
// "PointerClick" at index 4 is PointerClick = 4.
const char* kNames[] = {"PointerEnter", "PointerExit",   "PointerDown", "PointerUp",  "PointerClick",
                        "Drag",         "Drop",          "Scroll",      "UpdateSelected", "Select",
                        "Deselect",     "Move",          "InitializePotentialDrag", "BeginDrag", "EndDrag",
                        "Submit",       "Cancel"};
// Catches a missing or extra name, but not two names in swapped positions.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(EventTriggerType::Count));
}  // namespace

// The match is exact and case-sensitive; on failure out keeps its previous value.
bool ParseEventTriggerType(const std::string& name, EventTriggerType& out) {
  for (int i = 0; i < static_cast<int>(EventTriggerType::Count); ++i)
    if (name == kNames[i]) {
      out = static_cast<EventTriggerType>(i);
      return true;
    }
  return false;
}

EventTriggerType TriggerTypeOf(const std::type_info& h) {
  using T = EventTriggerType;
  const std::type_index i(h);
  if (i == typeid(IPointerEnterHandler)) return T::PointerEnter;
  if (i == typeid(IPointerExitHandler)) return T::PointerExit;
  if (i == typeid(IPointerDownHandler)) return T::PointerDown;
  if (i == typeid(IPointerUpHandler)) return T::PointerUp;
  if (i == typeid(IPointerClickHandler)) return T::PointerClick;
  if (i == typeid(IDragHandler)) return T::Drag;
  if (i == typeid(IDropHandler)) return T::Drop;
  if (i == typeid(IScrollHandler)) return T::Scroll;
  if (i == typeid(IUpdateSelectedHandler)) return T::UpdateSelected;
  if (i == typeid(ISelectHandler)) return T::Select;
  if (i == typeid(IDeselectHandler)) return T::Deselect;
  if (i == typeid(IMoveHandler)) return T::Move;
  if (i == typeid(IInitializePotentialDragHandler)) return T::InitializePotentialDrag;
  if (i == typeid(IBeginDragHandler)) return T::BeginDrag;
  if (i == typeid(IEndDragHandler)) return T::EndDrag;
  if (i == typeid(ISubmitHandler)) return T::Submit;
  if (i == typeid(ICancelHandler)) return T::Cancel;
  return T::Count;
}

// The returned reference survives later Add calls, because push_back on a deque does not move
// existing elements.
Event<BaseEventData&>& EventTrigger::Add(EventTriggerType type) {
  for (auto& e : triggers)
    if (e.eventID == type) return e.callback;
  triggers.push_back({type, {}});
  return triggers.back().callback;
}

bool EventTrigger::HasEntry(EventTriggerType type) const {
  for (auto& e : triggers)
    if (e.eventID == type) return true;
  return false;
}

bool EventTrigger::WantsEvent(const std::type_info& handler) const {
  EventTriggerType t = TriggerTypeOf(handler);
  // Goes through the virtual Wants, so a subclass can take types that have no entry here.
  if (t != EventTriggerType::Count) return Wants(t);
  // Asked whether it handles anything at all (a level object under the pointer).
  for (int i = 0; i < static_cast<int>(EventTriggerType::Count); ++i)
    if (Wants(static_cast<EventTriggerType>(i))) return true;
  return false;
}

void EventTrigger::Run(EventTriggerType type, BaseEventData& e) {
  // Index: a callback may add entries.
  for (size_t i = 0; i < triggers.size(); ++i)
    if (triggers[i].eventID == type) triggers[i].callback.Invoke(e);
}

}  // namespace bt::ui
