/*
 * Keeps an on/off flag in step with its group and its graphic. Clicks and submits go through Flip
 * to Set, where the group may refuse a switch-off; membership follows the enabled state.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace bt::ui {

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
  group_ = g;
  if (g && IsActiveAndEnabled()) {
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  ToggleGroup* g = group_.Get();
  if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    // isOn_ is already false here, so AnyTogglesOn does not count this toggle. It is put back to
    // true before NotifyToggleOn, so the others, going off in nested Set calls, find one still on
    // and are not refused. Their events come before this one's.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      bool refused = !isOn_;
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
      if (refused) {  // the last one on in its group stays on: nothing changed
        PlayEffect();
        return;
      }
    }
  }
  PlayEffect();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect() {
  if (Graphic* g = graphic.Get()) g->SetCrossFadeAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::Start() { PlayEffect(); }

void Toggle::OnEnable() {
  if (ToggleGroup* g = group_.Get()) g->RegisterToggle(this);
  PlayEffect();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::Flip() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button == InputButton::Left) Flip();
}

void Toggle::OnSubmit(BaseEventData&) { Flip(); }

}  // namespace bt::ui
