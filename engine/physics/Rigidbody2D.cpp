/*
 * Keeps a node and its Box2D body in step. Settings live in def_, which seeds CreateBody; the
 * setters write def_ first and then the live body, if there is one. Poses go both ways: Teleport
 * pushes the node's placement into the body, AfterStep writes the body's pose back, and both
 * record the placement stamp as matched. Changing fixed rotation resets Box2D's mass data, so
 * constraints must be applied before mass. A body cannot be created or destroyed while the Box2D
 * world is locked, so destruction inside a step is handed to the world for later.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace bt {

namespace {
b2BodyType BodyTypeOf(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}
// Bodies without colliders still need some inertia to turn on a hinge.
constexpr float kBareInertiaPerKg = 0.05f;
}  // namespace

Rigidbody2D::~Rigidbody2D() { DestroyBody(); }

// ---------------------------------------------------------------------------
// Life cycle

void Rigidbody2D::OnEnable() {
  // Disabling only switches the body off, so a later enable finds it here and keeps its fixtures
  // and joints.
  if (!body_) {
    CreateBody();
    return;
  }
  SetBodyEnabled(def_.simulated);
  stamp_ = 0;  // the node may have moved while inactive
}

void Rigidbody2D::OnDisable() {
  if (body_) SetBodyEnabled(false);
}

void Rigidbody2D::OnDestroy() { DestroyBody(); }

void Rigidbody2D::CreateBody() {
  world_ = &PhysicsWorld::Get();
  assert(!world_->World().IsLocked() && "bodies are made outside the step");
  // Returning here leaves body_ null, so the setters go on storing into def_ and a later OnEnable
  // tries again.
  if (world_->World().IsLocked()) return;
  b2BodyDef bd;
  Vec3 p = node()->Position();
  bd.type = BodyTypeOf(def_.bodyType);
  bd.position = bt::ToB2(p.xy());
  bd.angle = node()->Rotation() * kDeg2Rad;
  bd.linearVelocity = bt::ToB2(def_.velocity);
  bd.angularVelocity = def_.angularVelocity * kDeg2Rad;
  bd.linearDamping = def_.drag;
  bd.angularDamping = def_.angularDrag;
  bd.gravityScale = def_.gravityScale;
  bd.bullet = def_.bullet;
  // Box2D's islands do not see the liquid pass's neighbours: a drop resting
  // on other drops would sleep in mid-air.
  bd.allowSleep = def_.allowSleep && !def_.liquid;
  bd.fixedRotation = FreezeRotation();
  bd.enabled = def_.simulated;
  bd.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world_->World().CreateBody(&bd);
  // The body was just built from this placement, so it counts as already matched.
  stamp_ = node()->PlacementStamp();
  massDirty_ = true;
  constraintsDirty_ = true;
  world_->AddBody(this);
  // Colliders here and below may have belonged to an ancestor's body (or the ground).
  world_->MarkAttachDirty(node());
}

void Rigidbody2D::SetBodyEnabled(bool on) {
  // Box2D asserts when a body is switched inside its step (a contact callback).
  if (world_->World().IsLocked()) world_->EnableAfterStep(this);
  else body_->SetEnabled(on);
}

void Rigidbody2D::DestroyBody() {
  if (!body_ || !world_) return;
  // The world must drop this component while body_ is still set, before either way of destroying
  // it below.
  world_->RemoveBody(this);
  if (world_->World().IsLocked()) {
    // Destroyed from inside the step (a Box2D callback): Box2D would refuse,
    // and a body left behind would point at freed components. Disown it now,
    // so nothing the rest of the step reports reaches us or our colliders,
    // and the world destroys it, with its fixtures and joints, after the step.
    body_->GetUserData().pointer = 0;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) f->GetUserData().pointer = 0;
    for (Collider2D* c : colliders_) c->fixtures_.clear();
    // Only the pointer is dropped: the joint still exists and goes with the body after the step.
    constraintJoint_ = nullptr;
    world_->DestroyAfterStep(body_);
  } else {
    // Box2D destroys a body's joints along with it, so the joint goes first, while
    // constraintJoint_ still points at a live one.
    DestroyConstraintJoint();
    // Box2D says goodbye to our fixtures and joints, which detach themselves.
    world_->World().DestroyBody(body_);
  }
  body_ = nullptr;
  // The colliders outlive the body. They lose their link to it and are marked dirty, so that they
  // can be attached and built again elsewhere.
  for (Collider2D* c : colliders_) {
    c->attached_ = nullptr;
    c->attachDirty_ = true;
    c->dirty_ = true;
    c->listenerGen_ = 0;
  }
  colliders_.clear();
}

// ---------------------------------------------------------------------------
// World upkeep

void Rigidbody2D::Teleport() {
  Vec3 p = node()->Position();
  float target = node()->Rotation();
  float current = body_->GetAngle();
  // Keep the angle continuous so hinge angles and limits do not jump by turns.
  float angle = current + Mathf::DeltaAngle(current * kRad2Deg, target) * kDeg2Rad;
  // With the body at 350 degrees and the node at 10, the shortest turn is +20, so the body is set
  // to 370 and not to 10.
  body_->SetTransform(bt::ToB2(p.xy()), angle);
  if (def_.bodyType != RigidbodyType2D::Static) body_->SetAwake(true);
  stamp_ = node()->PlacementStamp();
  // The joint is anchored at the old position and would pull the body back, so it has to be
  // rebuilt at the new one.
  if (constraintJoint_) constraintsDirty_ = true;
}

void Rigidbody2D::ApplyMass() {
  massDirty_ = false;
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Undoes an earlier SetMassData, so repeated calls do not scale an already scaled inertia.
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  float iCenter = md.I - md.mass * b2Dot(md.center, md.center);
  bool hasArea = false;
  for (b2Fixture* f = body_->GetFixtureList(); f && !hasArea; f = f->GetNext())
    hasArea = f->GetType() == b2Shape::e_circle || f->GetType() == b2Shape::e_polygon;
  float mass = def_.useAutoMass ? md.mass : std::max(def_.mass, 1e-4f);
  // Scaling by the mass ratio keeps the distribution the shapes give. Without a circle or polygon,
  // or with no inertia to scale, the bare value stands in.
  if (hasArea && iCenter > 0)
    iCenter *= mass / md.mass;
  else
    iCenter = mass * kBareInertiaPerKg;
  md.mass = mass;
  // Comes after the scaling, so a custom centre moves the mass without changing the inertia about
  // that centre.
  if (def_.hasCenterOfMass) md.center = bt::ToB2(def_.centerOfMass);
  md.I = iCenter + md.mass * b2Dot(md.center, md.center);
  body_->SetMassData(&md);
}

void Rigidbody2D::DestroyConstraintJoint() {
  if (constraintJoint_ && world_) world_->World().DestroyJoint(constraintJoint_);
  constraintJoint_ = nullptr;
}

// Rebuilds the freeze joint from scratch. The old joint goes first even when no axis is frozen any
// more, so clearing the flags frees the body. It may leave massDirty_ set, and ApplyMass must then
// follow.
void Rigidbody2D::ApplyConstraints() {
  constraintsDirty_ = false;
  DestroyConstraintJoint();
  if (!body_) return;
  bool fr = FreezeRotation();
  if (body_->IsFixedRotation() != fr) {
    body_->SetFixedRotation(fr);  // resets the mass data
    massDirty_ = true;
  }
  bool fx = HasFlag(def_.constraints, RigidbodyConstraints2D::FreezePositionX);
  bool fy = HasFlag(def_.constraints, RigidbodyConstraints2D::FreezePositionY);
  if ((!fx && !fy) || body_->GetType() != b2_dynamicBody) return;
  // Frozen axes are joints to the ground at the body's current position, so
  // contacts see the body as immovable along them.
  b2Body* g = world_->Ground();
  b2Vec2 at = body_->GetPosition();
  b2Joint* j = nullptr;
  // The revolute joint pins the point but lets the body turn; a rotation freeze is already held by
  // the fixed rotation set above.
  if (fx && fy) {
    b2RevoluteJointDef d;
    d.Initialize(g, body_, at);
    j = world_->World().CreateJoint(&d);
  } else {
    // This is the axis that stays free: freezing X gives (0, 1), so the body can still slide along
    // Y. The prismatic joint also blocks turning, while the wheel joint leaves it open.
    b2Vec2 axis = fx ? b2Vec2(0, 1) : b2Vec2(1, 0);
    if (fr) {
      b2PrismaticJointDef d;
      d.Initialize(g, body_, at, axis);
      j = world_->World().CreateJoint(&d);
    } else {
      b2WheelJointDef d;
      d.Initialize(g, body_, at, axis);
      j = world_->World().CreateJoint(&d);
    }
  }
  constraintJoint_ = j;
}

void Rigidbody2D::AfterStep() {
  if (!body_ || !body_->IsEnabled() || body_->GetType() == b2_staticBody) return;
  bool awake = body_->IsAwake();
  // Also write the step in which the body fell asleep.
  if (!awake && !wasAwake_) return;
  // Remembers this step's state, so a sleeping body is written once more and then skipped until it
  // wakes.
  wasAwake_ = awake;
  if (def_.maxSpeed > 0) {
    b2Vec2 v = body_->GetLinearVelocity();
    float len = v.Length();
    // Scales the vector and keeps its direction: (6, 8) has length 10, so a cap of 5 halves it to
    // (3, 4).
    if (len > def_.maxSpeed) body_->SetLinearVelocity((def_.maxSpeed / len) * v);
  }
  Node* n = node();
  Vec3 p = n->Position();
  const b2Vec2& bp = body_->GetPosition();
  // Physics owns only x and y; the node keeps its own z.
  n->SetPosition({bp.x, bp.y, p.z});
  n->SetRotation(body_->GetAngle() * kRad2Deg);
  stamp_ = n->PlacementStamp();
  // The write-back moved the colliders too; that is not a code move.
  for (Collider2D* c : colliders_) c->stamp_ = c->node()->PlacementStamp();
}

// ---------------------------------------------------------------------------
// Settings

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  def_.bodyType = type;
  if (!body_) return;
  assert(!world_->World().IsLocked());
  if (world_->World().IsLocked()) return;
  body_->SetType(BodyTypeOf(type));
  if (type == RigidbodyType2D::Dynamic) body_->SetAwake(true);
  // Makes the next AfterStep write the pose even if the body is asleep by then, unless it is
  // static.
  wasAwake_ = true;
  // The order matters: ApplyConstraints may change fixed rotation, which resets the mass data, so
  // ApplyMass has to run last.
  ApplyConstraints();
  ApplyMass();
}

void Rigidbody2D::SetLiquid(bool on) {
  if (def_.liquid == on) return;
  def_.liquid = on;
  if (!body_ || !world_) return;
  body_->SetSleepingAllowed(def_.allowSleep && !on);
  world_->LiquidChanged(this);
}

void Rigidbody2D::SetDef(const Rigidbody2DDef& def) {
  // Saved before def_ is overwritten, since the world is told only when the flag really changes.
  bool wasLiquid = def_.liquid;
  def_ = def;
  if (!body_) return;
  if (wasLiquid != def.liquid) world_->LiquidChanged(this);
  body_->SetLinearDamping(def.drag);
  body_->SetAngularDamping(def.angularDrag);
  body_->SetGravityScale(def.gravityScale);
  body_->SetBullet(def.bullet);
  body_->SetSleepingAllowed(def.allowSleep && !def.liquid);
  body_->SetLinearVelocity(bt::ToB2(def.velocity));
  body_->SetAngularVelocity(def.angularVelocity * kDeg2Rad);
  // Also reapplies constraints and mass from the new def_, which is why neither is pushed
  // separately here.
  SetBodyType(def.bodyType);
  SetSimulated(def.simulated);
}

// For a dynamic body this is the mass in effect, including one computed from the colliders;
// otherwise it is the configured value.
float Rigidbody2D::Mass() const {
  if (body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
  return def_.mass;
}

void Rigidbody2D::SetMass(float kilograms) {
  // Written as a negation so that NaN is caught along with zero and negative values.
  if (!(kilograms > 0)) {
    Log::Warning("Rigidbody2D mass must be above 0 (" + node()->Path() + ")");
    kilograms = 1e-4f;
  }
  def_.mass = kilograms;
  if (body_) ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool on) {
  def_.useAutoMass = on;
  if (body_) ApplyMass();
}

float Rigidbody2D::Inertia() const {
  if (!body_) return 0;
  b2MassData md;
  body_->GetMassData(&md);
  // Box2D reports inertia about the body's origin; taking off mass times squared centre distance
  // moves it to the centre of mass.
  return md.I - md.mass * b2Dot(md.center, md.center);
}

Vec2 Rigidbody2D::CenterOfMass() const {
  if (body_) return FromB2(body_->GetLocalCenter());
  return def_.centerOfMass;
}

void Rigidbody2D::SetCenterOfMass(Vec2 local) {
  def_.hasCenterOfMass = true;
  def_.centerOfMass = local;
  if (body_) ApplyMass();
}

void Rigidbody2D::ResetCenterOfMass() {
  def_.hasCenterOfMass = false;
  if (body_) ApplyMass();
}

Vec2 Rigidbody2D::WorldCenterOfMass() const {
  return body_ ? FromB2(body_->GetWorldCenter()) : Position();
}

Vec2 Rigidbody2D::Velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : def_.velocity; }

void Rigidbody2D::SetVelocity(Vec2 v) {
  // def_ keeps the last velocity set by code, not the live one, and a body created later starts
  // from it.
  def_.velocity = v;
  if (body_) body_->SetLinearVelocity(bt::ToB2(v));
}

float Rigidbody2D::AngularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : def_.angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  def_.angularVelocity = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vec2 Rigidbody2D::GetPointVelocity(Vec2 worldPoint) const {
  return body_ ? FromB2(body_->GetLinearVelocityFromWorldPoint(bt::ToB2(worldPoint))) : Vec2{};
}

void Rigidbody2D::SetGravityScale(float scale) {
  def_.gravityScale = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // Wakes a sleeping dynamic body so the new gravity acts on it; other types keep their current
    // state.
    body_->SetAwake(body_->GetType() == b2_dynamicBody || body_->IsAwake());
  }
}

void Rigidbody2D::SetDrag(float perSecond) {
  def_.drag = perSecond;
  if (body_) body_->SetLinearDamping(perSecond);
}

void Rigidbody2D::SetAngularDrag(float perSecond) {
  def_.angularDrag = perSecond;
  if (body_) body_->SetAngularDamping(perSecond);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D c) {
  def_.constraints = c;
  if (body_) ApplyConstraints();
  // Mass is reapplied only if it is marked stale, as it is when the rotation freeze has just
  // changed.
  if (body_ && massDirty_) ApplyMass();
}

void Rigidbody2D::SetFreezeRotation(bool on) {
  uint32_t bits = static_cast<uint32_t>(def_.constraints);
  uint32_t flag = static_cast<uint32_t>(RigidbodyConstraints2D::FreezeRotation);
  // Touches only the rotation bit, so frozen X and Y axes stay as they were.
  SetConstraints(static_cast<RigidbodyConstraints2D>(on ? bits | flag : bits & ~flag));
}

void Rigidbody2D::SetBullet(bool on) {
  def_.bullet = on;
  if (body_) body_->SetBullet(on);
}

Vec2 Rigidbody2D::Position() const { return body_ ? FromB2(body_->GetPosition()) : node()->Position().xy(); }

float Rigidbody2D::Rotation() const {
  // The body's angle can run past a full turn, so it is normalized for callers.
  return body_ ? Mathf::NormalizeAngle(body_->GetAngle() * kRad2Deg) : node()->Rotation();
}

void Rigidbody2D::MovePosition(Vec2 world) {
  Vec3 p = node()->Position();
  // The node must move first, because Teleport reads the target from it.
  node()->SetPosition({world, p.z});
  if (body_) Teleport();
}

void Rigidbody2D::MoveRotation(float degrees) {
  node()->SetRotation(degrees);
  if (body_) Teleport();
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  // Forces and impulses are dropped, not queued, when there is no body or it is not dynamic.
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter(bt::ToB2(force), true);
  else
    body_->ApplyForceToCenter(bt::ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulse(bt::ToB2(force), bt::ToB2(worldPoint), true);
  else
    body_->ApplyForce(bt::ToB2(force), bt::ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyAngularImpulse(torque, true);
  else
    body_->ApplyTorque(torque, true);
}

// Without a body this is false, so IsAwake reports true.
bool Rigidbody2D::IsSleeping() const { return body_ ? !body_->IsAwake() : false; }

void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
  if (body_ && body_->GetType() != b2_staticBody) body_->SetAwake(true);
}

void Rigidbody2D::SetAllowSleep(bool on) {
  def_.allowSleep = on;
  if (body_) body_->SetSleepingAllowed(on && !def_.liquid);
}

void Rigidbody2D::SetSimulated(bool on) {
  def_.simulated = on;
  // While the component is inactive only def_ changes; OnEnable applies the stored value later.
  if (body_ && IsActiveAndEnabled()) SetBodyEnabled(on);
}

}  // namespace bt
