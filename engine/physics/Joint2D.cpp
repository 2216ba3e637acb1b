/*
 * Runs the life of a Box2D joint behind a component. Enabling or rebuilding only sets pending_;
 * TryCreate later looks up both bodies, settles the anchors and calls the subclass's Create, which
 * can fill its definition through the shared Fill helpers. DestroyJoint ends the joint from this
 * side, while Goodbye records that Box2D ended it. The joint's user data points back here, so it
 * must be cleared or the joint gone before this object dies.
 */
#include "engine/physics/Joint2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace bt {

Joint2D::~Joint2D() {
  DestroyJoint();
  if (world_) world_->RemoveJoint(this);
}

void Joint2D::SetConnectedBody(Rigidbody2D* rb) {
  connected_ = rb;
  // Tells a joint to the world from one whose connected body has died, as connected_ reads null in
  // both cases.
  hasConnected_ = rb != nullptr;
  broken_ = false;
  Rebuild();
}

Rigidbody2D* Joint2D::AttachedRigidbody() const { return node()->GetComponent<Rigidbody2D>(); }

void Joint2D::Rebuild() {
  DestroyJoint();
  pending_ = world_ != nullptr && IsActiveAndEnabled();
}

void Joint2D::OnEnable() {
  if (!world_) {
    world_ = &PhysicsWorld::Get();
    world_->AddJoint(this);
  }
  pending_ = true;
}

void Joint2D::OnDisable() {
  DestroyJoint();
  pending_ = false;
}

void Joint2D::OnDestroy() {
  DestroyJoint();
  pending_ = false;
  if (world_) world_->RemoveJoint(this);
  world_ = nullptr;
}

void Joint2D::DestroyJoint() {
  if (joint_ && world_) {
    if (world_->World().IsLocked()) {
      // Inside the step Box2D refuses: the joint stops naming us and goes after it.
      joint_->GetUserData().pointer = 0;
      world_->DestroyAfterStep(joint_);
    } else {
      world_->World().DestroyJoint(joint_);
    }
  }
  joint_ = nullptr;
}

void Joint2D::Goodbye() {
  // Box2D destroyed the joint with one of its bodies.
  joint_ = nullptr;
  pending_ = false;
  broken_ = true;
}

Vec2 Joint2D::WorldAnchor() const { return node()->TransformPoint(anchor); }

Vec2 Joint2D::WorldConnectedAnchor() const {
  Rigidbody2D* c = connected_.Get();
  return c ? c->node()->TransformPoint(connectedAnchor) : connectedAnchor;
}

void Joint2D::TryCreate(PhysicsWorld& world) {
  Rigidbody2D* own = AttachedRigidbody();
  if (!own) {
    if (!reported_) Log::Error(TypeName() + " needs a Rigidbody2D on its node: " + node()->Path());
    reported_ = true;
    pending_ = false;
    return;
  }
  // pending_ stays set on this return and on the one for the other body, so creation can be tried
  // again.
  if (!own->Body()) return;  // not enabled yet
  Rigidbody2D* other = connected_.Get();
  if (hasConnected_ && !other) {
    broken_ = true;  // the connected body is gone
    pending_ = false;
    return;
  }
  if (other && !other->Body()) return;
  if (other == own) {
    if (!reported_) Log::Error(TypeName() + " is connected to its own body: " + node()->Path());
    reported_ = true;
    pending_ = false;
    return;
  }
  // Overwrites the public field, so each creation measures afresh from the current placement.
  if (autoConfigureConnectedAnchor) {
    Vec2 w = WorldAnchor();
    connectedAnchor = other ? other->node()->InverseTransformPoint(w) : w;
  }
  b2Body* a = other ? other->Body() : world.Ground();
  b2Body* b = own->Body();
  joint_ = Create(world, a, b);
  pending_ = false;
  if (joint_) joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

Vec2 Joint2D::ReactionForce() const {
  // Box2D turns the last step's impulse into force by the inverse step: impulse 2 at 0.02 s gives
  // 2 * 50 = 100.
  return joint_ ? FromB2(joint_->GetReactionForce(1.0f / Time::fixedDeltaTime())) : Vec2{};
}

float Joint2D::ReactionTorque() const {
  return joint_ ? joint_->GetReactionTorque(1.0f / Time::fixedDeltaTime()) : 0.0f;
}

void Joint2D::FillDistanceDef(b2DistanceJointDef& d, b2Body* a, b2Body* b, float& distance,
                              bool autoConfigure) const {
  Vec2 wa = WorldConnectedAnchor(), wb = WorldAnchor();
  if (autoConfigure) distance = Vec2::Distance(wa, wb);
  d.bodyA = a;
  d.bodyB = b;
  d.localAnchorA = a->GetLocalPoint(ToB2(wa));
  d.localAnchorB = b->GetLocalPoint(ToB2(wb));
  d.collideConnected = enableCollision;
  // Coinciding anchors measure 0; the definition then gets b2_linearSlop while distance stays 0.
  d.length = std::max(distance, b2_linearSlop);
}

template <class Def>
void Joint2D::FillPinnedDef(Def& d, b2Body* a, b2Body* b) const {
  d.bodyA = a;
  d.bodyB = b;
  d.localAnchorA = a->GetLocalPoint(ToB2(WorldConnectedAnchor()));
  d.localAnchorB = b->GetLocalPoint(ToB2(WorldAnchor()));
  // Makes the present pose the zero angle: with B at 50 and A at 20 degrees the reference is 30,
  // and the joint angle starts at 0.
  d.referenceAngle = b->GetAngle() - a->GetAngle();
  d.collideConnected = enableCollision;
}

// The template's body lives in this file, so a new definition type needs its own line here to
// link.
template void Joint2D::FillPinnedDef(b2WeldJointDef&, b2Body*, b2Body*) const;
template void Joint2D::FillPinnedDef(b2RevoluteJointDef&, b2Body*, b2Body*) const;
template void Joint2D::FillPinnedDef(b2PrismaticJointDef&, b2Body*, b2Body*) const;

}  // namespace bt
