/*
 * Turns Box2D's callbacks into plain records and flags for the engine to act on later. Contacts
 * are copied by value into the world's raw_ list, with slot and generation numbers in place of
 * collider pointers. The filter decides which pairs may collide, and the goodbye calls drop
 * pointers to joints and fixtures that Box2D is about to free.
 */
#include "engine/physics/ContactRecorder.h"

#include <algorithm>

#include "engine/physics/B2Convert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace bt {

void ContactRecorder::Record(b2Contact* contact, bool begin) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* ca = PhysicsWorld::ColliderOf(fa);
  Collider2D* cb = PhysicsWorld::ColliderOf(fb);
  if (!ca || !cb || ca == cb) return;
  PhysicsWorld::RawContact r{};
  r.begin = begin;
  r.sensor = fa->IsSensor() || fb->IsSensor();
  // An end or sensor record keeps zero points, normal and velocity; only a solid begin fills them.
  if (begin && !r.sensor) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    r.pointCount = std::min(contact->GetManifold()->pointCount, 2);
    r.normal = FromB2(wm.normal);
    for (int i = 0; i < r.pointCount; ++i) r.points[i] = FromB2(wm.points[i]);
    // With no manifold point, the velocity is sampled at B's centre of mass.
    b2Vec2 at = r.pointCount > 0 ? wm.points[0] : fb->GetBody()->GetWorldCenter();
    r.relVel = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(at) -
                      fa->GetBody()->GetLinearVelocityFromWorldPoint(at));
  }
  // Pairs are keyed by the lower slot first.
  bool swap = ca->slot_ > cb->slot_;
  // Slots 7 and 3 are stored as 3 and 7; normal and velocity flip so they still run from A to B.
  if (swap) {
    std::swap(ca, cb);
    r.normal = -r.normal;
    r.relVel = -r.relVel;
  }
  r.slotA = ca->slot_;
  r.genA = ca->gen_;
  r.slotB = cb->slot_;
  r.genB = cb->gen_;
  world_.raw_.push_back(r);
}

bool ContactRecorder::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  Collider2D* ca = PhysicsWorld::ColliderOf(a);
  Collider2D* cb = PhysicsWorld::ColliderOf(b);
  if (!ca || !cb) return true;
  // Masking with 31 keeps the shift within 32 bits: layer 33 tests bit 1.
  if (!(world_.CollisionMask(ca->layer_) & (1u << (cb->layer_ & 31)))) return false;
  // Drops of liquid act on each other through the liquid pass, not by contact.
  if (!a->IsSensor() && !b->IsSensor()) {
    auto* ra = reinterpret_cast<Rigidbody2D*>(a->GetBody()->GetUserData().pointer);
    auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetBody()->GetUserData().pointer);
    if (ra && rb && ra->IsLiquid() && rb->IsLiquid()) return false;
  }
  return b2ContactFilter::ShouldCollide(a, b);
}

void ContactRecorder::SayGoodbye(b2Joint* joint) {
  if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->Goodbye();
}

void ContactRecorder::SayGoodbye(b2Fixture* fixture) {
  Collider2D* c = PhysicsWorld::ColliderOf(fixture);
  if (!c) return;
  auto& f = c->fixtures_;
  // Box2D frees the fixture after this call, so its pointer must leave the list now.
  f.erase(std::remove(f.begin(), f.end(), fixture), f.end());
  c->attachDirty_ = true;
  c->dirty_ = true;
}

}  // namespace bt
