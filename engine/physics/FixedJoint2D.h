// Welds its body to the connected body in their relative placement at creation.
#pragma once

#include "engine/physics/Joint2D.h"

namespace bt {

class FixedJoint2D : public Joint2D {
 public:
  /// Angular softness in oscillations per second; 0 = rigid.
  float frequency = 0;
  float dampingRatio = 0;

 protected:
  b2Joint* Create(PhysicsWorld& world, b2Body* a, b2Body* b) override;
};

}  // namespace bt
