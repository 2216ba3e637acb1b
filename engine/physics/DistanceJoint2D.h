// Keeps its body at `distance` from the connected anchor; with
// maxDistanceOnly it is a rope: closer is allowed, farther is not.
#pragma once

#include "engine/physics/Joint2D.h"

namespace bt {

class DistanceJoint2D : public Joint2D {
 public:
  float distance = 1;
  bool autoConfigureDistance = true;
  bool maxDistanceOnly = false;

 protected:
  b2Joint* Create(PhysicsWorld& world, b2Body* a, b2Body* b) override;
};

}  // namespace bt
