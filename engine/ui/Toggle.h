// An on/off switch: a tap flips it and raises onValueChanged; its graphic
// (the check mark) shows while it is on. In a ToggleGroup it switches the
// group's other toggles off when it comes on.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace bt::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  /// Shown while on, hidden while off.
  WeakRef<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  /// Sets the state, raising onValueChanged when it changes.
  void SetIsOn(bool on) { Set(on, true); }
  /// Sets the state without raising onValueChanged (the group still applies).
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* g);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void PlayEffect();
  void Flip();
  bool isOn_ = false;
  WeakRef<ToggleGroup> group_;
};

}  // namespace bt::ui
