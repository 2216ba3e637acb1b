// A control that runs onClick when tapped (press and release on it without
// dragging) or submitted with Return while selected, if it is interactable.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace bt::ui {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 private:
  void Press();
};

}  // namespace bt::ui
