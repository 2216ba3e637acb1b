// Pulls its body towards `distance` from the connected anchor like a spring.
// Frequencies at or above half the step rate are clamped below it.
#pragma once

#include "engine/physics/Joint2D.h"

namespace bt {

class SpringJoint2D : public Joint2D {
 public:
  /// Rest length in units; with autoConfigureDistance, the length at creation.
  float distance = 1;
  bool autoConfigureDistance = true;
  /// Oscillations per second; 0 makes the link rigid.
  float frequency = 1;
  /// 0 = no damping, 1 = critical.
  float dampingRatio = 0;

 protected:
  b2Joint* Create(PhysicsWorld& world, b2Body* a, b2Body* b) override;
  void Update() override;

 private:
  float ClampedFrequency() const;
  float massA_ = -1, massB_ = -1;
};

}  // namespace bt
