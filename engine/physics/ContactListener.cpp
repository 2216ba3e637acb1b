/*
 * Keeps one shared count of listeners made and destroyed; it starts at 1, so a collider's initial
 * listenerGen_ of 0 does not match it.
 */
#include "engine/physics/ContactListener.h"

#include "engine/physics/Collider2D.h"

namespace bt {

uint64_t ContactListener::generation_ = 1;

ContactListener::ContactListener() { ++generation_; }
ContactListener::~ContactListener() { ++generation_; }
uint64_t ContactListener::Generation() { return generation_; }

Node* RaycastHit2D::node() const { return collider ? collider->node() : nullptr; }
Node* Collision2D::node() const { return collider ? collider->node() : nullptr; }

}  // namespace bt
