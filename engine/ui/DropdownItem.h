// One row of an open dropdown list, and the screen-wide blocker behind the
// list: a tap on a row picks its option, a tap on the blocker closes the list.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace bt::ui {

class Dropdown;

class DropdownItem : public Component, public IPointerClickHandler {
 public:
  WeakRef<Dropdown> owner;
  /// The option's index; -1 for the blocker.
  int index = -1;
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace bt::ui
