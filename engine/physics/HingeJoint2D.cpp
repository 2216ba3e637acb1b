/*
 * Maps the hinge's degree-based fields to a Box2D revolute joint in radians. Create puts them into
 * a new joint, Update carries later edits to the live one, and the two getters convert back to
 * degrees, giving 0 while no joint exists.
 */
#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include "engine/physics/PhysicsWorld.h"

namespace bt {

b2Joint* HingeJoint2D::Create(PhysicsWorld& world, b2Body* a, b2Body* b) {
  b2RevoluteJointDef d;
  FillPinnedDef(d, a, b);
  d.enableLimit = useLimits;
  // Swapped limits are put in order: min 30, max -45 gives -45 to 30 degrees, about -0.785 to
  // 0.524 radians.
  d.lowerAngle = std::min(limits.min, limits.max) * kDeg2Rad;
  d.upperAngle = std::max(limits.min, limits.max) * kDeg2Rad;
  d.enableMotor = useMotor;
  d.motorSpeed = motor.motorSpeed * kDeg2Rad;
  d.maxMotorTorque = motor.maxMotorTorque;
  return world.World().CreateJoint(&d);
}

void HingeJoint2D::Update() {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  if (!j) return;
  // Changing a setting wakes both bodies in Box2D, so equal values are skipped and a resting hinge
  // can sleep.
  if (j->IsLimitEnabled() != useLimits) j->EnableLimit(useLimits);
  float lo = std::min(limits.min, limits.max) * kDeg2Rad, hi = std::max(limits.min, limits.max) * kDeg2Rad;
  if (j->GetLowerLimit() != lo || j->GetUpperLimit() != hi) j->SetLimits(lo, hi);
  if (j->IsMotorEnabled() != useMotor) j->EnableMotor(useMotor);
  if (j->GetMotorSpeed() != motor.motorSpeed * kDeg2Rad) j->SetMotorSpeed(motor.motorSpeed * kDeg2Rad);
  if (j->GetMaxMotorTorque() != motor.maxMotorTorque) j->SetMaxMotorTorque(motor.maxMotorTorque);
}

float HingeJoint2D::JointAngle() const {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  return j ? j->GetJointAngle() * kRad2Deg : 0.0f;
}

float HingeJoint2D::JointSpeed() const {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  return j ? j->GetJointSpeed() * kRad2Deg : 0.0f;
}

}  // namespace bt
