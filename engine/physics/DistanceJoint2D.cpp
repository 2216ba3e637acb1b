#include "engine/physics/DistanceJoint2D.h"

#include <box2d/box2d.h>

#include "engine/physics/B2Convert.h"
#include "engine/physics/PhysicsWorld.h"

namespace bt {

b2Joint* DistanceJoint2D::Create(PhysicsWorld& world, b2Body* a, b2Body* b) {
  Vec2 wa = WorldConnectedAnchor(), wb = WorldAnchor();
  if (autoConfigureDistance) distance = Vec2::Distance(wa, wb);
  b2DistanceJointDef d;
  d.bodyA = a;
  d.bodyB = b;
  d.localAnchorA = a->GetLocalPoint(ToB2(wa));
  d.localAnchorB = b->GetLocalPoint(ToB2(wb));
  d.collideConnected = enableCollision;
  d.length = std::max(distance, b2_linearSlop);
  d.maxLength = d.length;
  d.minLength = maxDistanceOnly ? 0.0f : d.length;
  return world.World().CreateJoint(&d);
}

}  // namespace bt
