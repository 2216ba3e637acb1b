#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace bt::ui {

void ToggleGroup::RegisterToggle(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
  // A copy: a callback may move toggles between groups.
  std::vector<Toggle*> all = toggles_;
  for (Toggle* t : all)
    if (t != on && t->isOn_) {
      if (sendCallback) t->SetIsOn(false);
      else t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn_; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_)
    if (t->isOn_) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool keep = allowSwitchOff;
  allowSwitchOff = true;  // so the last one may go off too
  std::vector<Toggle*> all = toggles_;
  for (Toggle* t : all) t->Set(false, sendCallback);
  allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
  if (allowSwitchOff || toggles_.empty() || AnyTogglesOn()) {
    // More than one on (set up that way): the first stays on.
    bool seen = false;
    for (Toggle* t : std::vector<Toggle*>(toggles_))
      if (t->isOn_) {
        if (seen) t->SetIsOnWithoutNotify(false);
        seen = true;
      }
    return;
  }
  toggles_.front()->SetIsOn(true);
}

void ToggleGroup::OnDestroy() {
  for (Toggle* t : toggles_) t->group_.Reset();
  toggles_.clear();
}

}  // namespace bt::ui
