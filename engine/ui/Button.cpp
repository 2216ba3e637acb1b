/*
 * Funnels left clicks and submits into Press, which ignores them while the button cannot be used.
 */
#include "engine/ui/Button.h"

namespace bt::ui {

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button == InputButton::Left) Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace bt::ui
