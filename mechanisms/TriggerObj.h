// A one-shot switch: a trigger area paired with a companion obstacle (a plain
// Primitives made beside it by the factory). The first collider to enter the
// area shrinks the companion away and removes both. Only the trigger is in
// the stage's object list; the companion's record travels inside the
// trigger's as "Other".
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/physics/ContactListener.h"
#include "level/objects/Primitives.h"

namespace bt {

class TriggerObj : public Primitives, public ContactListener {
 public:
  /// Seconds the companion takes to shrink to nothing once set off.
  static constexpr float kShrinkSeconds = 0.3f;

  /// The companion obstacle; reads as null once it has been destroyed.
  WeakRef<Primitives> needTriggerObj;

  /// Joins a freshly made trigger and its companion (the factory's pair step).
  static void LinkPair(Primitives& trigger, Primitives& companion);

  /// The common keys, then "Other" with the companion's whole record.
  std::string Serialize() override;
  /// The common keys, then the companion's placement from "Other" (required).
  Result<bool> Deserialization(const bt::Json& record) override;
  /// Destroys the companion's node if it still exists (the editor deletes the
  /// pair together).
  void DeleOther();

  /// Set off once, then gone: true from the first entry on.
  bool HasFired() const { return fired_; }

  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  /// The companion's record as last seen, written when the companion is gone
  /// so a saved trigger still loads.
  std::string otherRecord_;
  bool fired_ = false;
};

}  // namespace bt
