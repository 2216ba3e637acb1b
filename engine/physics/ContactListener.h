// Contact and trigger hooks. A component that wants them also derives from
// ContactListener; the physics world finds it on the collider's node and on
// the node of the collider's body and calls it after the step, on the main
// thread. Destroying, disabling or moving objects inside a hook is safe.
#pragma once

#include <cstdint>

#include "engine/physics/PhysicsTypes.h"

namespace bt {

class ContactListener {
 public:
  ContactListener();
  ContactListener(const ContactListener&) = delete;
  ContactListener& operator=(const ContactListener&) = delete;
  virtual ~ContactListener();

  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionStay2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerStay2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}

  /// Grows whenever a listener is created or destroyed, so colliders know
  /// when their cached listener lists are stale.
  static uint64_t Generation();

 private:
  static uint64_t generation_;
};

}  // namespace bt
