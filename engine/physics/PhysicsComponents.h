// Registers the physics component types with the template registry
// ("Rigidbody2D", "BoxCollider2D", ...); call once at start (docs/physics.md).
#pragma once

namespace bt {

void RegisterPhysicsComponents();

}  // namespace bt
