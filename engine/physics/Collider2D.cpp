/*
 * Keeps a collider's Box2D fixtures in line with its node, its settings and the rigidbody it
 * belongs to. Setters and life-cycle calls mostly just raise flags; Sync later resolves them by
 * finding the body, then rebuilding the fixtures, refreshing their filter or doing nothing.
 * Rebuild asks the subclass for shapes through BuildShapes, and a sink turns each into a fixture
 * on the attached body, or on the world's ground body when there is none. OnEnable has to run
 * before Sync, since it sets the world pointer that the rest relies on.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <cassert>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace bt {

namespace {
// Compares with a small absolute tolerance so that rounding noise in the matrices does not trigger
// a rebuild.
bool Near(const Affine2& x, const Affine2& y) {
  constexpr float e = 1e-5f;
  return std::fabs(x.a - y.a) < e && std::fabs(x.b - y.b) < e && std::fabs(x.c - y.c) < e &&
         std::fabs(x.d - y.d) < e && std::fabs(x.tx - y.tx) < e && std::fabs(x.ty - y.ty) < e;
}

// Reuses one fixture definition for all shapes of a collider. CreateFixture clones the shape, so
// callers may pass a local variable.
class FixtureSink : public Collider2D::ShapeSink {
 public:
  FixtureSink(b2Body* body, b2FixtureDef def, std::vector<b2Fixture*>& out) : body_(body), def_(def), out_(out) {}
  void Add(const b2Shape& shape) override {
    def_.shape = &shape;
    out_.push_back(body_->CreateFixture(&def_));
  }

 private:
  b2Body* body_;
  b2FixtureDef def_;
  std::vector<b2Fixture*>& out_;
};
}  // namespace

// After OnDestroy these steps find nothing left to do; they matter when the collider is deleted
// without it.
Collider2D::~Collider2D() {
  DestroyFixtures();
  if (attached_) Attach(nullptr);
  if (world_ && registered_) world_->RemoveCollider(this);
}

// ---------------------------------------------------------------------------
// Life cycle

void Collider2D::OnEnable() {
  world_ = &PhysicsWorld::Get();
  if (!registered_) {
    world_->AddCollider(this);
    registered_ = true;
  }
  active_ = true;
  dirty_ = true;
  attachDirty_ = true;
}

// Registration and attachment survive disabling, so a later OnEnable does not register twice and
// only has to request new fixtures.
void Collider2D::OnDisable() {
  active_ = false;
  if (!world_) return;
  world_->ColliderDisabled(this);
  DestroyFixtures();
}

void Collider2D::OnDestroy() {
  active_ = false;
  DestroyFixtures();
  Attach(nullptr);
  if (world_ && registered_) world_->RemoveCollider(this);
  registered_ = false;
}

// ---------------------------------------------------------------------------
// Settings

void Collider2D::SetTrigger(bool on) {
  if (on == isTrigger_) return;
  isTrigger_ = on;
  dirty_ = true;
}

void Collider2D::SetOffset(Vec2 o) {
  offset_ = o;
  dirty_ = true;
}

void Collider2D::SetDensity(float d) {
  density_ = std::max(0.0f, d);
  dirty_ = true;
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m) {
  material_ = std::move(m);
  dirty_ = true;
}

PhysicsMaterial2D Collider2D::EffectiveMaterial() const {
  if (material_) return *material_;
  Rigidbody2D* rb = AttachedRigidbody();
  if (rb && rb->sharedMaterial) return *rb->sharedMaterial;
  return {};
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
  // While attachDirty_ is set the cached body may be outdated, so the hierarchy is searched
  // instead.
  if (attached_ && !attachDirty_) return attached_;
  return FindBody();
}

// ---------------------------------------------------------------------------
// Sync with the simulation

Rigidbody2D* Collider2D::FindBody() const {
  // The search starts at the collider's own node, so the nearest body wins. Rigidbodies awaiting
  // destruction or without a Box2D body are passed over in favour of one further up.
  for (const Node* n = node(); n; n = n->Parent())
    for (auto& comp : n->Components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && !rb->IsDestroyPending() && rb->body_) return rb;
  return nullptr;
}

void Collider2D::Attach(Rigidbody2D* rb) {
  if (attached_ == rb) return;
  if (attached_) {
    auto& list = attached_->colliders_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The old body loses this collider's mass here; the new one is marked when Rebuild creates the
    // fixtures.
    attached_->massDirty_ = true;
  }
  attached_ = rb;
  if (rb) rb->colliders_.push_back(this);
  listenerGen_ = 0;  // the body's node may carry other listeners
}

b2Body* Collider2D::TargetBody() const { return attached_ ? attached_->body_ : world_->Ground(); }

Affine2 Collider2D::NodeToBody() const {
  const Affine2& m = node()->WorldMatrix();
  if (!attached_) return m;
  Node* bn = attached_->node();
  // The pose leaves out the body node's scale because Box2D bodies have none. A collider on a body
  // node with scale 2 therefore gets a matrix that still holds the 2, and its shapes grow
  // accordingly.
  Affine2 bodyPose = Affine2::TRS(bn->Position().xy(), bn->Rotation(), {1, 1});
  return bodyPose.Inverse() * m;
}

void Collider2D::Sync() {
  uint64_t st = node()->PlacementStamp();
  bool moved = st != stamp_;
  if (moved) {
    stamp_ = st;
    attachDirty_ = true;  // a new parent may bring another body
  }
  if (attachDirty_) {
    attachDirty_ = false;
    Rigidbody2D* rb = FindBody();
    // The empty check also covers a collider re-enabled under the same body, whose fixtures were
    // destroyed on disable.
    if (rb != attached_ || fixtures_.empty()) {
      Attach(rb);
      dirty_ = true;
    }
  }
  // A child that moves along with its body keeps the same relative matrix, so its fixtures stay.
  // Only a shift relative to the body, or to the world when unattached, needs new shapes.
  if (moved && !dirty_ && !Near(NodeToBody(), rel_)) dirty_ = true;
  if (dirty_)
    Rebuild();
  else if (node()->layer != layer_)
    Refilter();
}

void Collider2D::Rebuild() {
  dirty_ = false;
  DestroyFixtures();
  b2Body* body = TargetBody();
  if (!body) return;
  // Remembered as the baseline for the next Sync comparison.
  rel_ = NodeToBody();
  layer_ = node()->layer;
  PhysicsMaterial2D mat = EffectiveMaterial();
  b2FixtureDef def;
  def.friction = mat.friction;
  def.restitution = mat.bounciness;
  def.density = density_;
  def.isSensor = isTrigger_;
  // Lets code holding a fixture find its collider; DestroyFixtures zeroes it when destruction must
  // wait.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  FixtureSink sink(body, def, fixtures_);
  BuildShapes(rel_, sink);
  if (attached_) attached_->massDirty_ = true;
}

void Collider2D::Refilter() {
  // Box2D's category bits are only 16 wide; the world's contact filter reads
  // layer_ instead, and Refilter makes Box2D ask it again.
  layer_ = node()->layer;
  for (b2Fixture* f : fixtures_) f->Refilter();
}

void Collider2D::DestroyFixtures() {
  if (fixtures_.empty()) return;
  assert(world_ && "fixtures belong to a world");
  if (world_->World().IsLocked()) {
    // Inside the step Box2D refuses: the fixtures stop naming us and go after it.
    for (b2Fixture* f : fixtures_) {
      f->GetUserData().pointer = 0;
      world_->DestroyAfterStep(f);
    }
  } else {
    for (b2Fixture* f : fixtures_) f->GetBody()->DestroyFixture(f);
  }
  fixtures_.clear();
  if (attached_) attached_->massDirty_ = true;
}

// ---------------------------------------------------------------------------
// Listeners

const std::vector<Collider2D::ListenerRef>& Collider2D::Listeners() {
  // The list is cached until the global generation changes or Attach resets listenerGen_ to 0.
  uint64_t gen = ContactListener::Generation();
  if (listenerGen_ == gen) return listeners_;
  listenerGen_ = gen;
  listeners_.clear();
  auto scan = [this](Node* n) {
    for (auto& comp : n->Components())
      if (auto* l = dynamic_cast<ContactListener*>(comp.get())) listeners_.push_back({comp.get(), l});
  };
  scan(node());
  Rigidbody2D* rb = AttachedRigidbody();
  // Skips the body's node when it is the collider's own, so no listener is listed twice.
  if (rb && rb->node() != node()) scan(rb->node());
  return listeners_;
}

// A pending destroy on any ancestor counts too, since it takes this collider along.
bool Collider2D::IsGoing() const {
  if (IsDestroyPending()) return true;
  for (const Node* n = node(); n; n = n->Parent())
    if (n->IsDestroyPending()) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Queries

Bounds2D Collider2D::GetBounds() const {
  if (fixtures_.empty()) return {node()->Position().xy(), {0, 0}};
  // Starts from a real box rather than an empty one, which would pull the world origin into the
  // bounds.
  b2AABB box = fixtures_[0]->GetAABB(0);
  for (b2Fixture* f : fixtures_)
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) box.Combine(f->GetAABB(i));
  return {FromB2(box.GetCenter()), FromB2(box.upperBound - box.lowerBound)};
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  if (world_) world_->SyncTransforms();
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(ToB2(worldPoint))) return true;
  return false;
}

}  // namespace bt
