// Keeps at most one of its toggles on: switching one on switches the others
// off. Without allowSwitchOff one stays on (the tapped one cannot be
// switched off, and the first is switched on at start when none is).
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace bt::ui {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  /// Switches every other toggle of the group off.
  void NotifyToggleOn(Toggle* on, bool sendCallback = true);
  bool AnyTogglesOn() const;
  /// The toggles that are on.
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);
  /// Without allowSwitchOff: switches the first toggle on when none is.
  void EnsureValidState();

  void Start() override { EnsureValidState(); }
  void OnDestroy() override;

 private:
  std::vector<Toggle*> toggles_;
};

}  // namespace bt::ui
