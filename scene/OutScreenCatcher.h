// The trigger strip under the world: a level object whose own node enters it
// is destroyed. Colliders of nodes without a Primitives (water particles,
// parts of an object) pass through untouched; water leaves play earlier,
// when it leaves the visible area.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/ContactListener.h"

namespace bt {

class Collider2D;

class OutScreenCatcher : public Component, public ContactListener {
 public:
  /// Raised with every collider that enters, before the catcher acts.
  Event<Collider2D*> TriggerEnter;

  void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace bt
