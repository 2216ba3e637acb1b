/*
 * Builds a Box2D prismatic joint from the component's settings and later carries changes to its
 * limits and motor over to the live joint. The axis is set once, in Create; Update does not touch
 * it.
 */
#include "engine/physics/SliderJoint2D.h"

#include <box2d/box2d.h>

#include "engine/core/Node.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/PhysicsWorld.h"

namespace bt {

b2Joint* SliderJoint2D::Create(PhysicsWorld& world, b2Body* a, b2Body* b) {
  Vec2 axis = node()->TransformDirection(Vec2{1, 0}.Rotated(angle));
  b2PrismaticJointDef d;
  FillPinnedDef(d, a, b);
  // Stored in the first body's frame, so the slide direction turns with that body.
  d.localAxisA = a->GetLocalVector(ToB2(axis));
  d.localAxisA.Normalize();
  d.enableLimit = useLimits;
  // Limits may be given in either order: min 3 and max -1 become the range -1 to 3.
  d.lowerTranslation = std::min(limits.min, limits.max);
  d.upperTranslation = std::max(limits.min, limits.max);
  d.enableMotor = useMotor;
  d.motorSpeed = motor.motorSpeed;
  d.maxMotorForce = motor.maxMotorTorque;
  return world.World().CreateJoint(&d);
}

void SliderJoint2D::Update() {
  auto* j = static_cast<b2PrismaticJoint*>(joint());
  if (!j) return;
  // Box2D wakes both bodies when such a setting changes, so matching values are left alone.
  if (j->IsLimitEnabled() != useLimits) j->EnableLimit(useLimits);
  float lo = std::min(limits.min, limits.max), hi = std::max(limits.min, limits.max);
  if (j->GetLowerLimit() != lo || j->GetUpperLimit() != hi) j->SetLimits(lo, hi);
  if (j->IsMotorEnabled() != useMotor) j->EnableMotor(useMotor);
  if (j->GetMotorSpeed() != motor.motorSpeed) j->SetMotorSpeed(motor.motorSpeed);
  if (j->GetMaxMotorForce() != motor.maxMotorTorque) j->SetMaxMotorForce(motor.maxMotorTorque);
}

float SliderJoint2D::JointTranslation() const {
  auto* j = static_cast<b2PrismaticJoint*>(joint());
  return j ? j->GetJointTranslation() : 0.0f;
}

}  // namespace bt
