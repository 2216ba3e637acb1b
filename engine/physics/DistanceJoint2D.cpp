/*
 * Builds a Box2D distance joint whose length limits make it a rod or a rope.
 */
#include "engine/physics/DistanceJoint2D.h"

#include <box2d/box2d.h>

#include "engine/physics/B2Convert.h"
#include "engine/physics/PhysicsWorld.h"

namespace bt {

b2Joint* DistanceJoint2D::Create(PhysicsWorld& world, b2Body* a, b2Body* b) {
  b2DistanceJointDef d;
  FillDistanceDef(d, a, b, distance, autoConfigureDistance);
  // FillDistanceDef must run first, since it sets d.length.
  d.maxLength = d.length;
  d.minLength = maxDistanceOnly ? 0.0f : d.length;
  return world.World().CreateJoint(&d);
}

}  // namespace bt
