#include "engine/physics/FixedJoint2D.h"

#include <box2d/box2d.h>

#include "engine/physics/B2Convert.h"
#include "engine/physics/PhysicsWorld.h"

namespace bt {

b2Joint* FixedJoint2D::Create(PhysicsWorld& world, b2Body* a, b2Body* b) {
  b2WeldJointDef d;
  d.bodyA = a;
  d.bodyB = b;
  d.localAnchorA = a->GetLocalPoint(ToB2(WorldConnectedAnchor()));
  d.localAnchorB = b->GetLocalPoint(ToB2(WorldAnchor()));
  d.referenceAngle = b->GetAngle() - a->GetAngle();
  d.collideConnected = enableCollision;
  if (frequency > 0) b2AngularStiffness(d.stiffness, d.damping, frequency, dampingRatio, a, b);
  return world.World().CreateJoint(&d);
}

}  // namespace bt
