// Forwards the start of a collision on the node it sits on. Contact hooks
// reach only the behaviours of the touched node (or of its body's node), so
// a mechanism puts one of these on a moving child (a spring's plate) and
// listens to it. It keeps no state and never looks at what touched it.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsTypes.h"

namespace bt {

class CollisionReceive : public Component, public ContactListener {
 public:
  using Action = std::function<void(const Collision2D&)>;

  /// Raised with the engine's description of each collision that begins.
  Event<const Collision2D&> TriggerEnter;

  /// Replaces every listener with the one given (an empty action clears them).
  void Init(Action triggerAction);

  void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace bt
