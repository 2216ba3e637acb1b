/*
 * Turns pointer, selection and interactability state into one tint for the target graphic. The
 * event handlers record flags, and currentSelectionState works the state out from them on every
 * call, so the state itself is not stored. Pointer handlers apply the tint at once; LateUpdate
 * applies it again, which picks up selection changes and edits to colours, flags or canvas groups.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace bt::ui {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = node()->GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(node()); }

// The order of the tests is the priority. A held press with the pointer moved off falls through to
// Selected or Normal, and is Pressed again when the pointer returns.
SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown_ && isPointerInside_) return SelectionState::Pressed;
  if (isPointerInside_) return SelectionState::Highlighted;
  if (hasSelection_) return SelectionState::Selected;
  return SelectionState::Normal;
}

void Selectable::ApplyTransition() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  if (transition == Transition::None) {
    g->SetTransitionTint(Color::White());
    return;
  }
  Color c;
  switch (currentSelectionState()) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  float m = colors.colorMultiplier;
  // Capped per channel: 0.784 with a multiplier of 2 gives 1.568, stored as 1.
  g->SetTransitionTint({std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)});
}

void Selectable::LateUpdate() { ApplyTransition(); }

void Selectable::OnDisable() {
  isPointerDown_ = isPointerInside_ = hasSelection_ = false;
  if (Graphic* g = targetGraphic.Get()) g->SetTransitionTint(Color::White());
}

void Selectable::Select() {
  if (auto* es = EventSystem::Current()) es->SetSelectedGameObject(node());
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != InputButton::Left || !IsInteractable()) return;
  isPointerDown_ = true;
  Select();
  ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  // Not gated on IsInteractable, so a control disabled in mid-press still drops its pressed flag.
  if (e.button != InputButton::Left) return;
  isPointerDown_ = false;
  ApplyTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  isPointerInside_ = true;
  ApplyTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
  isPointerInside_ = false;
  ApplyTransition();
}

void Selectable::OnSelect(BaseEventData&) { hasSelection_ = true; }
void Selectable::OnDeselect(BaseEventData&) { hasSelection_ = false; }

}  // namespace bt::ui
