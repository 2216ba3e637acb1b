// Lets its body slide along one axis relative to the connected body, without
// turning.
#pragma once

#include "engine/physics/Joint2D.h"

namespace bt {

class SliderJoint2D : public Joint2D {
 public:
  /// Direction of the axis in the own node's frame, degrees from local x.
  float angle = 0;
  bool useLimits = false;
  JointTranslationLimits2D limits;
  bool useMotor = false;
  /// motorSpeed in units per second; maxMotorTorque is the force limit.
  JointMotor2D motor;

  /// Offset along the axis since creation, units.
  float JointTranslation() const;
  void Apply() { Update(); }

 protected:
  b2Joint* Create(PhysicsWorld& world, b2Body* a, b2Body* b) override;
  void Update() override;
};

}  // namespace bt
