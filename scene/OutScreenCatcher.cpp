/*
 * Destroys level objects that enter the trigger, after telling listeners.
 */
#include "scene/OutScreenCatcher.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "level/objects/Primitives.h"

namespace bt {

void OutScreenCatcher::OnTriggerEnter2D(Collider2D* other) {
  // Raised before the null check, so listeners must accept null.
  TriggerEnter.Invoke(other);
  if (!other) return;
  Node* n = other->node();
  if (n && n->GetComponent<Primitives>()) Engine::Destroy(n);
}

}  // namespace bt
