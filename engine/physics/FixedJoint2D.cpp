/*
 * Joins two bodies with a Box2D weld joint, rigid or angularly springy.
 */
#include "engine/physics/FixedJoint2D.h"

#include <box2d/box2d.h>

#include "engine/physics/PhysicsWorld.h"

namespace bt {

b2Joint* FixedJoint2D::Create(PhysicsWorld& world, b2Body* a, b2Body* b) {
  b2WeldJointDef d;
  FillPinnedDef(d, a, b);
  // At frequency 0 stiffness and damping keep their zero defaults, which Box2D solves as rigid.
  if (frequency > 0) b2AngularStiffness(d.stiffness, d.damping, frequency, dampingRatio, a, b);
  return world.World().CreateJoint(&d);
}

}  // namespace bt
