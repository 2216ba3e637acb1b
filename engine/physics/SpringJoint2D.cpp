/*
 * Builds a Box2D distance joint whose stiffness and damping are derived from a frequency, and
 * derives them again when either body's mass changes. Create records the masses it used, and
 * Update compares against them.
 */
#include "engine/physics/SpringJoint2D.h"

#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/PhysicsWorld.h"

namespace bt {

float SpringJoint2D::ClampedFrequency() const {
  // At or above half the step rate the spring gains energy and explodes.
  float limit = 0.49f / Time::fixedDeltaTime();
  return std::min(std::max(frequency, 0.0f), limit);
}

b2Joint* SpringJoint2D::Create(PhysicsWorld& world, b2Body* a, b2Body* b) {
  if (frequency >= 0.49f / Time::fixedDeltaTime())
    Log::Warning("SpringJoint2D frequency " + std::to_string(frequency) + " Hz clamped below half the step rate: " +
                 node()->Path());
  b2DistanceJointDef d;
  FillDistanceDef(d, a, b, distance, autoConfigureDistance);
  float f = ClampedFrequency();
  if (f > 0) {
    d.minLength = 0;
    d.maxLength = FLT_MAX;
    b2LinearStiffness(d.stiffness, d.damping, f, dampingRatio, a, b);
  } else {
    // Equal limits pin the length, so the rigid link needs no stiffness.
    d.minLength = d.maxLength = d.length;
  }
  massA_ = a->GetMass();
  massB_ = b->GetMass();
  return world.World().CreateJoint(&d);
}

void SpringJoint2D::Update() {
  // Stiffness depends on the masses; keep the frequency when they change.
  auto* j = static_cast<b2DistanceJoint*>(joint());
  if (!j) return;
  b2Body* a = j->GetBodyA();
  b2Body* b = j->GetBodyB();
  if (a->GetMass() == massA_ && b->GetMass() == massB_) return;
  massA_ = a->GetMass();
  massB_ = b->GetMass();
  float f = ClampedFrequency();
  // A rigid link has no stiffness to rescale.
  if (f <= 0) return;
  float k, c;
  b2LinearStiffness(k, c, f, dampingRatio, a, b);
  j->SetStiffness(k);
  j->SetDamping(c);
}

}  // namespace bt
