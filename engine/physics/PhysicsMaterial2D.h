// Surface properties of colliders; share one instance between colliders to
// change them together (call Collider2D::Refresh after editing it).
#pragma once

#include <memory>

namespace bt {

struct PhysicsMaterial2D {
  /// Coulomb friction, 0 = ice.
  float friction = 0.4f;
  /// Restitution 0..1, 1 = perfectly elastic.
  float bounciness = 0.0f;

  static std::shared_ptr<PhysicsMaterial2D> Make(float friction, float bounciness) {
    auto m = std::make_shared<PhysicsMaterial2D>();
    m->friction = friction;
    m->bounciness = bounciness;
    return m;
  }
};

}  // namespace bt
