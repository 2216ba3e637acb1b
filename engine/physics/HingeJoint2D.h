// Lets its body turn about the anchor, pinned to the connected body.
#pragma once

#include "engine/physics/Joint2D.h"

namespace bt {

class HingeJoint2D : public Joint2D {
 public:
  bool useLimits = false;
  JointAngleLimits2D limits;
  bool useMotor = false;
  JointMotor2D motor;

  /// Own rotation relative to the connected body, degrees, 0 at creation.
  float JointAngle() const;
  /// Degrees per second.
  float JointSpeed() const;
  /// Applies changed limits and motor to the live joint.
  void Apply() { Update(); }

 protected:
  b2Joint* Create(PhysicsWorld& world, b2Body* a, b2Body* b) override;
  void Update() override;
};

}  // namespace bt
