// A breakable object: the player taps it and it bursts with a pop, a small
// particle burst and a short vibration, taking any rope tied to it along.
// The base of Balloon; the hint display steers taps onto these objects.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "level/objects/Primitives.h"

namespace bt {

class Component;
class Rope;
namespace ui {
class PointerEventData;
}

class InteractObj : public Primitives {
 public:
  /// Effect played where an object breaks.
  static constexpr const char* kBreakEffect = "Particles/dianji/dianji";
  /// Game seconds the break effect lives before it is removed.
  static constexpr float kBreakEffectLife = 1.5f;

  // --- fields, in declaration order ------------------------------------------
  /// Mass of the object's own body, kilograms.
  float mass = 1;
  /// While true, taps are ignored (the hint display points elsewhere).
  bool hintClick = false;
  /// The rope fastened to this object, if any; breaking destroys it too.
  WeakRef<Rope> rope;
  /// Told of every accepted tap, with the object's world position.
  Event<Vec2> ObjClickEvent;

  /// True once the object accepts taps (applied in a play stage, variant allows).
  bool CanInteract() const { return canInteract; }

  void Awake() override;
  /// Its mass (a balloon's too).
  const PropertySheet& EditableProperties() const override;
  /// The common keys, then "mass" when present; in a play stage the object
  /// becomes tappable unless its template's EditObjData.ObjData is set.
  Result<bool> Deserialization(const bt::Json& record) override;
  /// The common keys, then "mass".
  std::string Serialize() override;

  // --- virtual operations added, in slot order ---------------------------------
  /// A tap: ignored while hintClick; else tells ObjClickEvent and breaks.
  virtual void OnClick(ui::PointerEventData& eventData, Component* sender);
  /// Destroys the tied rope and the object; in a live play stage also leaves
  /// its object list, pops and vibrates. Breaking twice does nothing more.
  virtual void Break();

  InteractObj* AsInteractObj() override { return this; }
  /// Whether Break already ran.
  bool IsBroken() const { return broken_; }

 protected:
  bool canInteract = false;

 private:
  void ListenForTaps();
  bool broken_ = false;
};

}  // namespace bt
