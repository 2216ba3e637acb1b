// Takes pointer clicks on a level object from the pointer-event system and
// hands them to one handler, with itself as sender. A breakable object adds
// it when no window-manager relay is registered (Seams::Pointer).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "level/Seams.h"

namespace bt {

class ObjClickReceiver : public Component, public ui::IPointerClickHandler {
 public:
  /// Told of every click on the node (or on a child that has no handler of its own).
  Seams::Pointer::ClickHandler onClick;

  void OnPointerClick(ui::PointerEventData& e) override;
};

}  // namespace bt
