/*
 * Keeps a Box2D world in line with the scene's components and turns its contact reports into
 * Enter, Stay and Exit calls. Bodies, colliders and joints register as raw pointers, which their
 * removal nulls. Contacts recorded during the Box2D step are folded into one entry per collider
 * pair, then become events that run after poses are written back. Pairs and events name colliders
 * by slot and generation, so one that has since gone is noticed instead of dereferenced.
 * Destruction asked for during the step is queued and carried out right after it, before anything
 * else reads the bodies.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/ContactRecorder.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace bt {

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
  // All bits set: every layer collides with every other until IgnoreLayerCollision clears a bit.
  masks_.fill(0xffffffffu);
  // One recorder serves as contact listener, destruction listener and filter. Box2D keeps only the
  // raw pointer, so recorder_ has to own it for as long as it is set.
  recorder_ = std::make_unique<ContactRecorder>(*this);
  world_->SetContactListener(recorder_.get());
  world_->SetDestructionListener(recorder_.get());
  world_->SetContactFilter(recorder_.get());
  b2BodyDef def;
  def.type = b2_staticBody;
  ground_ = world_->CreateBody(&def);
  // Reserved up front so that ordinary steps need not grow these buffers.
  raw_.reserve(1024);
  rawWork_.reserve(1024);
  events_.reserve(1024);
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world (engine shutdown) must not touch it.
  for (Rigidbody2D* rb : bodies_) {
    if (!rb) continue;
    // The body itself is freed together with world_, so the component only has to forget its
    // pointer.
    rb->body_ = nullptr;
    rb->constraintJoint_ = nullptr;
    rb->world_ = nullptr;
  }
  for (Collider2D* c : colliders_)
    if (c) {
      c->fixtures_.clear();
      c->world_ = nullptr;
      c->registered_ = false;
    }
  for (Joint2D* j : joints_) {
    if (!j) continue;
    j->joint_ = nullptr;
    j->world_ = nullptr;
  }
  // Members are destroyed in reverse order, so recorder_ dies before world_; clearing the pointers
  // keeps Box2D from calling a dead recorder.
  world_->SetDestructionListener(nullptr);
  world_->SetContactListener(nullptr);
  world_->SetContactFilter(nullptr);
}

PhysicsWorld& PhysicsWorld::Get() { return *Engine::Get().GetOrAddSystem<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Current() {
  Engine* e = Engine::Current();
  return e ? e->GetSystem<PhysicsWorld>() : nullptr;
}

Collider2D* PhysicsWorld::ColliderOf(const b2Fixture* f) {
  // The user data holds the collider's address as an integer; cleared user data is zero and
  // therefore gives null.
  return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}

Vec2 PhysicsWorld::Gravity() const { return FromB2(world_->GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 g) {
  world_->SetGravity(ToB2(g));
  // Sleeping bodies are not integrated and would ignore the new gravity until something touched
  // them, so all but static ones are woken.
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) b->SetAwake(b->GetType() != b2_staticBody);
}

// ---------------------------------------------------------------------------
// Layers

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    Log::Error("IgnoreLayerCollision: layer out of range");
    return;
  }
  // Both rows are written to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 of masks_[3]
  // and bit 3 of masks_[5].
  auto set = [&](int x, int y) {
    if (ignore)
      masks_[x] &= ~(1u << y);
    else
      masks_[x] |= (1u << y);
  };
  set(a, b);
  set(b, a);
  for (Collider2D* c : colliders_)
    if (c && c->active_) c->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  // Reading one row is enough because the matrix is symmetric.
  return !(masks_[a] & (1u << b));
}

uint32_t PhysicsWorld::CollisionMask(int layer) const {
  // A layer outside the matrix collides with everything.
  return layer >= 0 && layer < kLayerCount ? masks_[layer] : 0xffffffffu;
}

// ---------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
  // The stored index lets RemoveBody find the entry without a search; Compact must renew it
  // whenever entries move.
  rb->worldIndex_ = bodies_.size();
  bodies_.push_back(rb);
  if (rb->IsLiquid()) liquid_.Add(rb);
}

void PhysicsWorld::LiquidChanged(Rigidbody2D* rb) {
  if (rb->IsLiquid())
    liquid_.Add(rb);
  else
    liquid_.Remove(rb);
  // Contacts with other drops start or end by the filter.
  for (Collider2D* c : rb->AttachedColliders()) c->Refilter();
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
  if (rb->IsLiquid()) liquid_.Remove(rb);
  // DestroyDoomed dereferences this list after the step, so a body that leaves must not stay in
  // it.
  if (!enableAfterStep_.empty()) std::erase(enableAfterStep_, rb);
  size_t i = rb->worldIndex_;
  // A body that is not registered, or was already removed, fails this check and changes nothing.
  if (i >= bodies_.size() || bodies_[i] != rb) return;
  // The others keep their order (it decides the order of write-back).
  bodies_[i] = nullptr;
  gaps_ = true;
}

void PhysicsWorld::Compact() {
  // Runs only from SyncTransforms, before its loops start, so no loop there sees entries shift
  // under it.
  if (!gaps_ || stepping_) return;
  gaps_ = false;
  std::erase(bodies_, nullptr);
  for (size_t k = 0; k < bodies_.size(); ++k) bodies_[k]->worldIndex_ = k;
  std::erase(joints_, nullptr);
  for (size_t k = 0; k < joints_.size(); ++k) joints_[k]->worldIndex_ = k;
}

void PhysicsWorld::AddCollider(Collider2D* c) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    // Lowest free slot first, so the same scene gives the same slots.
    auto it = std::min_element(freeSlots_.begin(), freeSlots_.end());
    // Filling the hole with the last entry avoids shifting: from {7, 2, 5} slot 2 is taken, 5
    // moves into its place and {7, 5} remains.
    slot = *it;
    *it = freeSlots_.back();
    freeSlots_.pop_back();
    colliders_[slot] = c;
  } else {
    slot = static_cast<uint32_t>(colliders_.size());
    colliders_.push_back(c);
  }
  // Static, so the count runs on across worlds. A reused slot gets a new number, which tells its
  // new collider from the old one.
  static uint32_t generation = 0;
  c->slot_ = slot;
  c->gen_ = ++generation;
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
  // The slot is freed only if it still holds this collider, so a second call cannot put it on the
  // free list twice.
  if (c->slot_ < colliders_.size() && colliders_[c->slot_] == c) {
    colliders_[c->slot_] = nullptr;
    freeSlots_.push_back(c->slot_);
  }
}

void PhysicsWorld::AddJoint(Joint2D* j) {
  j->worldIndex_ = joints_.size();
  joints_.push_back(j);
}

void PhysicsWorld::RemoveJoint(Joint2D* j) {
  size_t i = j->worldIndex_;
  if (i >= joints_.size() || joints_[i] != j) return;
  joints_[i] = nullptr;
  gaps_ = true;
}

void PhysicsWorld::MarkAttachDirty(Node* node) {
  if (!node) return;
  for (auto& comp : node->Components())
    if (auto* c = dynamic_cast<Collider2D*>(comp.get())) c->attachDirty_ = true;
  for (size_t i = 0; i < node->ChildCount(); ++i) MarkAttachDirty(node->GetChild(i));
}

Collider2D* PhysicsWorld::ColliderAt(uint32_t slot, uint32_t gen) const {
  if (slot >= colliders_.size()) return nullptr;
  Collider2D* c = colliders_[slot];
  // Null means the slot is free or has passed to another collider since the caller noted the
  // generation.
  return c && c->gen_ == gen ? c : nullptr;
}

// ---------------------------------------------------------------------------
// Stepping

void PhysicsWorld::FixedStep(float dt) { Step(dt); }

void PhysicsWorld::SyncTransforms() {
  // Box2D does not allow bodies or fixtures to change while it is locked, so a call from inside
  // the step does nothing.
  if (world_->IsLocked() || stepping_) return;
  Compact();
  // 1. Code moves of body nodes teleport their bodies.
  for (Rigidbody2D* rb : bodies_)
    if (rb && rb->body_ && rb->node()->PlacementStamp() != rb->stamp_) rb->Teleport();
  // 2. Colliders follow their nodes, fields and layers.
  for (Collider2D* c : colliders_)
    if (c && c->active_) c->Sync();
  // 3. Mass and constraints of bodies whose shapes or settings changed.
  for (Rigidbody2D* rb : bodies_) {
    // Runs after the collider pass because syncing shapes can change what the mass is computed
    // from.
    if (!rb || !rb->body_) continue;
    if (rb->constraintsDirty_) rb->ApplyConstraints();
    if (rb->massDirty_) rb->ApplyMass();
  }
  // 4. Joints whose bodies now exist.
  for (size_t i = 0; i < joints_.size(); ++i) {
    Joint2D* j = joints_[i];
    if (!j) continue;
    if (j->pending_ && !j->broken_)
      j->TryCreate(*this);
    else if (j->joint_)
      j->Update();
  }
}

void PhysicsWorld::Step(float dt) {
  // A zero or negative dt skips everything, including the sync and the hooks.
  if (dt <= 0) return;
  SyncTransforms();
  liquid_.Step(dt, Gravity());
  stepping_ = true;
  world_->Step(dt, velocityIterations, positionIterations);
  stepping_ = false;
  // Must come before WriteBack and ProcessContacts, so that both see bodies and fixtures in their
  // final state.
  DestroyDoomed();
  liquid_.AfterStep();
  ++steps_;
  WriteBack();
  ProcessContacts();
  // Hooks may change the scene; each event re-checks both sides.
  for (size_t i = 0; i < events_.size(); ++i) Dispatch(events_[i]);
  events_.clear();
}

void PhysicsWorld::DestroyDoomed() {
  // The state is read now, not when the switch was requested, so several toggles within one step
  // settle on the last one.
  for (Rigidbody2D* rb : enableAfterStep_)
    if (rb->body_) rb->body_->SetEnabled(rb->IsActiveAndEnabled() && rb->def_.simulated);
  enableAfterStep_.clear();
  // Joints and fixtures first: a doomed body takes its own with it.
  for (b2Joint* j : doomedJoints_) world_->DestroyJoint(j);
  doomedJoints_.clear();
  for (b2Fixture* f : doomedFixtures_) f->GetBody()->DestroyFixture(f);
  doomedFixtures_.clear();
  for (b2Body* b : doomedBodies_) world_->DestroyBody(b);
  doomedBodies_.clear();
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody2D* rb : bodies_) {
    if (!rb) continue;
    // Only enabled bodies are checked, so one already taken out is not reported again every step.
    if (rb->body_ && rb->body_->IsEnabled() && RanAway(*rb->body_)) {
      // A solver that blew up (conflicting joints, extreme mass ratios) goes
      // on to infinities and NaN, on which Box2D's asserts abort: the body
      // leaves the simulation where it last was, and the rest plays on.
      Log::Warning("Rigidbody2D " + rb->node()->Path() + " ran away; taken out of the simulation");
      rb->SetSimulated(false);
      // Skipping AfterStep keeps the bad pose from reaching the node.
      continue;
    }
    rb->AfterStep();
  }
}

bool PhysicsWorld::RanAway(const b2Body& body) {
  const b2Vec2& p = body.GetPosition();
  const b2Vec2& v = body.GetLinearVelocity();
  float a = body.GetAngle(), w = body.GetAngularVelocity();
  // Tested first because a comparison with NaN is false, so the distance check below would let it
  // pass.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(v.x) || !std::isfinite(v.y) ||
      !std::isfinite(a) || !std::isfinite(w))
    return true;
  return std::fabs(p.x) > kRunawayDistance || std::fabs(p.y) > kRunawayDistance;
}

// ---------------------------------------------------------------------------
// Contacts

void PhysicsWorld::RemovePairAt(size_t index) {
  // The key is built from the entry, so it has to be erased before the entry is overwritten.
  pairIndex_.Erase(Key(pairs_[index].slotA, pairs_[index].slotB));
  if (index + 1 != pairs_.size()) {
    // The last pair fills the hole and its index is updated: removing 0 from {P, Q, R} leaves {R,
    // Q} with R now at 0. Order is not kept.
    pairs_[index] = pairs_.back();
    pairIndex_.Set(Key(pairs_[index].slotA, pairs_[index].slotB), static_cast<uint32_t>(index));
  }
  pairs_.pop_back();
}

void PhysicsWorld::ProcessContacts() {
  // Swapping hands over the recorded contacts without copying and leaves raw_ free to record new
  // ones.
  rawWork_.swap(raw_);
  raw_.clear();
  // Only pairs created below are fresh; they get Enter this step and no Stay.
  for (Pair& p : pairs_) p.fresh = false;
  for (const RawContact& r : rawWork_) {
    uint64_t key = Key(r.slotA, r.slotB);
    uint32_t at = pairIndex_.Find(key);
    if (r.begin) {
      if (at != PairTable::kNone) {
        Pair& p = pairs_[at];
        if (p.genA == r.genA && p.genB == r.genB) {
          // With two fixtures touching, the count goes 1, 2 and sends one Enter; the ends take it
          // to 1, then 0, and only the last sends Exit.
          ++p.fixtureCount;  // another fixture of a split shape
          continue;
        }
        RemovePairAt(at);  // a stale pair of a reused slot
      }
      // The contact may have been recorded before one of its colliders was removed.
      if (!ColliderAt(r.slotA, r.genA) || !ColliderAt(r.slotB, r.genB)) continue;
      Pair p{r.slotA, r.genA, r.slotB, r.genB, 1, r.sensor, true, r.pointCount,
             {r.points[0], r.points[1]}, r.normal, r.relVel};
      // The index is the size before the push, which is where the new pair lands.
      pairIndex_.Set(key, static_cast<uint32_t>(pairs_.size()));
      pairs_.push_back(p);
      events_.push_back({EventKind::Enter, p});
    } else {
      // ColliderDisabled may already have closed this pair and sent its Exit, so a later end is
      // dropped.
      if (at == PairTable::kNone) continue;
      Pair& p = pairs_[at];
      if (p.genA != r.genA || p.genB != r.genB) continue;
      if (--p.fixtureCount > 0) continue;
      // A pair that began and ended within one step still gets its Enter, then the Exit.
      Pair copy = p;
      RemovePairAt(at);
      events_.push_back({EventKind::Exit, copy});
    }
  }
  rawWork_.clear();
  // Stay for pairs that were already touching, unless both sides sleep.
  for (const Pair& p : pairs_) {
    if (p.fresh) continue;
    Collider2D* a = colliders_[p.slotA];
    Collider2D* b = colliders_[p.slotB];
    if (!a || !b) continue;
    // With no listener on either side the event would reach nobody.
    if (a->Listeners().empty() && b->Listeners().empty()) continue;
    b2Body* ba = a->fixtures_.empty() ? nullptr : a->fixtures_[0]->GetBody();
    b2Body* bb = b->fixtures_.empty() ? nullptr : b->fixtures_[0]->GetBody();
    bool awake = (ba && ba->IsAwake()) || (bb && bb->IsAwake());
    if (awake) events_.push_back({EventKind::Stay, p});
  }
}

void PhysicsWorld::ColliderDisabled(Collider2D* c) {
  // Exits go to the other sides only, never to the collider being disabled. All its pairs are
  // removed before the first hook runs, so hooks cannot meet them again.
  size_t firstExit = exitScratch_.size();  // nested calls append after ours
  // Backwards, because RemovePairAt moves the last pair into position i, and that one has already
  // been checked.
  for (size_t i = pairs_.size(); i-- > 0;) {
    const Pair& p = pairs_[i];
    bool a = p.slotA == c->slot_ && p.genA == c->gen_;
    bool b = p.slotB == c->slot_ && p.genB == c->gen_;
    if (!a && !b) continue;
    exitScratch_.push_back(p);
    RemovePairAt(i);
  }
  size_t end = exitScratch_.size();
  for (size_t i = firstExit; i < end; ++i) {
    // Copied, since a nested call from a hook can append to exitScratch_ and move its storage.
    Pair p = exitScratch_[i];
    bool selfIsA = p.slotA == c->slot_;
    DeliverSide(EventKind::Exit, p, !selfIsA);
  }
  // Each call cuts the list back to where it began, leaving an outer call's entries intact.
  exitScratch_.resize(firstExit);
}

void PhysicsWorld::Dispatch(const Event& e) {
  DeliverSide(e.kind, e.pair, true);
  DeliverSide(e.kind, e.pair, false);
}

void PhysicsWorld::DeliverSide(EventKind kind, const Pair& p, bool sideA) {
  // Looked up at delivery, because an earlier hook of the same step may have removed either side.
  Collider2D* self = sideA ? ColliderAt(p.slotA, p.genA) : ColliderAt(p.slotB, p.genB);
  Collider2D* other = sideA ? ColliderAt(p.slotB, p.genB) : ColliderAt(p.slotA, p.genA);
  if (!self || !other) return;
  if (self->Listeners().empty()) return;
  if (self->IsGoing() || !self->node()->ActiveInHierarchy()) return;
  // Exit still reaches us when the other side is leaving; Enter and Stay do not.
  if (kind != EventKind::Exit && (other->IsGoing() || !other->active_)) return;

  Collision2D col;
  // Trigger hooks receive only the other collider, so the collision data is left out for sensors.
  if (!p.sensor) {
    col.collider = other;
    col.rigidbody = other->AttachedRigidbody();
    col.otherCollider = self;
    col.otherRigidbody = self->AttachedRigidbody();
    col.contactCount = p.pointCount;
    // The receiver's normal must point from the other collider towards it. A normal of (0, 1) from
    // A to B reaches A as (0, -1) and B unchanged.
    float s = sideA ? -1.0f : 1.0f;  // the stored normal points from A to B
    for (int i = 0; i < p.pointCount; ++i) col.contacts[i] = {p.points[i], p.normal * s};
    // Stored as B relative to A, which is already "other relative to ours" for A; B needs it
    // negated.
    col.relativeVelocity = sideA ? p.relVel : -p.relVel;
  }
  // A hook may destroy the other collider, so it is checked again before each call.
  WeakRef<Collider2D> otherRef(other);

  // Hooks may add or destroy listeners: remember who heard it and rescan on change.
  constexpr int kMaxHeard = 16;
  Component* heard[kMaxHeard];
  int heardCount = 0;
  bool restart = true;
  while (restart) {
    restart = false;
    // Compared after each hook: a change means the list may have been altered, so the loop leaves
    // it and starts over.
    uint64_t gen = ContactListener::Generation();
    const auto& list = self->Listeners();
    for (size_t i = 0; i < list.size(); ++i) {
      Component* comp = list[i].component.Get();
      if (!comp || comp->IsDestroyPending() || !comp->IsActiveAndEnabled()) continue;
      // After a restart this skips listeners already called. If X was called and its hook added Z,
      // the rescan passes over X and goes on to the rest.
      if (std::find(heard, heard + heardCount, comp) != heard + heardCount) continue;
      if (heardCount < kMaxHeard) heard[heardCount++] = comp;
      ContactListener* l = list[i].listener;
      if (p.sensor) {
        Collider2D* o = otherRef.Get();
        if (!o) return;
        if (kind == EventKind::Enter) l->OnTriggerEnter2D(o);
        else if (kind == EventKind::Stay) l->OnTriggerStay2D(o);
        else l->OnTriggerExit2D(o);
      } else {
        if (!otherRef) return;
        if (kind == EventKind::Enter) l->OnCollisionEnter2D(col);
        else if (kind == EventKind::Stay) l->OnCollisionStay2D(col);
        else l->OnCollisionExit2D(col);
      }
      // The hook may have destroyed or disabled us: nothing more for us then.
      Collider2D* still = sideA ? ColliderAt(p.slotA, p.genA) : ColliderAt(p.slotB, p.genB);
      // Looked up again by slot and generation, since self may be dangling after the hook.
      if (!still || still->IsGoing() || !still->node()->ActiveInHierarchy()) return;
      if (ContactListener::Generation() != gen) {
        restart = true;
        break;
      }
    }
  }
}

}  // namespace bt
