// Forwards the entry of a collider into the trigger collider of the node it
// sits on, for mechanisms that watch a child's trigger area (a rope's ends).
// It keeps no state and never filters what entered.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/ContactListener.h"

namespace bt {

class Collider2D;

class ColliderTrigger : public Component, public ContactListener {
 public:
  using Action = std::function<void(Collider2D*)>;

  /// Raised with the collider that entered.
  Event<Collider2D*> TriggerEnter;

  /// Replaces every listener with the one given (an empty action clears them).
  void Init(Action triggerAction);

  void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace bt
