/*
 * Answers rays, box casts and overlap tests from the Box2D world and passes settings on to
 * PhysicsWorld. A query first syncs code moves into Box2D, then takes the fixtures Box2D offers,
 * drops the colliders its filter excludes and settles the rest with an exact test. Since one
 * collider may own several fixtures, queries that list colliders draw a fresh mark from the world
 * and stamp it on each collider they accept, so it is reported once. The stamp must come after the
 * exact test: stamping earlier would hide a collider whose first piece misses and whose second
 * piece hits.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeUtil.h"
#include "engine/physics/Rigidbody2D.h"

namespace bt {

namespace {
// Casts longer than this are cut: Box2D's tree works on finite boxes.
constexpr float kMaxCast = 1e5f;

// The layer is a bit number in the mask: with the default mask ~(1u << 2), layer 2 gives 0 and is
// refused, while layer 3 passes. Fixtures without a collider are refused too, so callers may pass
// the result of ColliderOf unchecked.
bool Passes(const Collider2D* c, uint32_t mask, bool triggers) {
  if (!c || !c->IsActiveAndEnabled()) return false;
  if (c->IsTrigger() && !triggers) return false;
  return (mask & (1u << c->node()->layer)) != 0;
}

// Queries take the world from here rather than from Get(), so that a node moved by code since the
// last step is tested at its new place.
PhysicsWorld& Synced() {
  PhysicsWorld& w = PhysicsWorld::Get();
  w.SyncTransforms();
  return w;
}

// Box2D reports fixtures along a ray in no order of distance, and the value returned steers the
// rest of the cast: -1 skips the fixture, a fraction shortens the ray to that point, 1 keeps its
// full length.
class RayCollector : public b2RayCastCallback {
 public:
  RayCollector(uint32_t mask, bool triggers, bool all) : mask_(mask), triggers_(triggers), all_(all) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = PhysicsWorld::ColliderOf(f);
    if (!Passes(c, mask_, triggers_)) return -1;  // ignore, go on
    RaycastHit2D h;
    h.collider = c;
    h.rigidbody = c->AttachedRigidbody();
    h.point = FromB2(point);
    h.normal = FromB2(normal);
    // The distance stays unset here, as only Ray knows the length that the fraction refers to.
    h.fraction = fraction;
    if (!all_) {
      // No comparison is needed: after the clip below, Box2D reports nothing farther than this
      // hit, so the last one stored is the nearest.
      best = h;
      return fraction;  // clip to the nearest so far
    }
    hits.push_back(h);
    return 1;
  }
  RaycastHit2D best;
  std::vector<RaycastHit2D> hits;

 private:
  uint32_t mask_;
  bool triggers_;
  bool all_;
};

// Shared by Raycast (at most one hit) and RaycastAll. A direction that normalizes to zero or a
// length of zero gives no hits.
std::vector<RaycastHit2D> Ray(Vec2 origin, Vec2 dir, float distance, uint32_t mask, bool all) {
  PhysicsWorld& w = Synced();
  Vec2 d = dir.Normalized();
  if (d.SqrLength() == 0) return {};
  // Infinity and NaN both become kMaxCast, a finite negative distance becomes 0, and longer finite
  // ones are cut to kMaxCast.
  float len = std::min(std::isfinite(distance) ? std::max(distance, 0.0f) : kMaxCast, kMaxCast);
  if (len <= 0) return {};
  RayCollector rc(mask, w.queriesHitTriggers, all);
  w.World().RayCast(&rc, ToB2(origin), ToB2(origin + d * len));
  std::vector<RaycastHit2D> out;
  if (!all) {
    if (rc.best) out.push_back(rc.best);
  } else {
    out = std::move(rc.hits);
    // Sorting must precede the pass below, which keeps the first hit of each collider and so its
    // nearest.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    // One hit per collider (a split shape reports each piece).
    uint32_t mark = w.NextQueryMark();
    size_t k = 0;
    for (auto& h : out) {
      // TakeQueryMark refuses a collider already stamped in this query. Hits A 0.2, B 0.3, A 0.5
      // shrink in place to A 0.2, B 0.3.
      if (!h.collider->TakeQueryMark(mark)) continue;
      out[k++] = h;
    }
    out.resize(k);
  }
  // The ray was len long, so a fraction of 0.4 on a length of 5 is a distance of 2.
  for (auto& h : out) h.distance = h.fraction * len;
  return out;
}

// Lets a lambda serve as Box2D's query callback; returning false from it ends the query. Box2D
// compares only enlarged bounding boxes and can report a chain fixture once per child, so the
// lambda must do its own exact test and cope with repeats.
template <class F>
class AabbQuery : public b2QueryCallback {
 public:
  explicit AabbQuery(F f) : f_(std::move(f)) {}
  bool ReportFixture(b2Fixture* fixture) override { return f_(fixture); }

 private:
  F f_;
};
template <class F>
void QueryAabb(b2World& world, const b2AABB& box, F f) {
  AabbQuery<F> q(std::move(f));
  world.QueryAABB(&q, box);
}

// Hits nearest first, equal fractions in the order found (as a stable sort),
// through buffers kept between calls: std::stable_sort takes a temporary
// buffer from the heap on every call, and a fan casts every frame.
void SortByFraction(std::vector<RaycastHit2D>& hits) {
  if (hits.size() < 2) return;
  static thread_local std::vector<std::pair<float, uint32_t>> order;
  static thread_local std::vector<RaycastHit2D> copy;
  order.clear();
  for (size_t i = 0; i < hits.size(); ++i) order.emplace_back(hits[i].fraction, static_cast<uint32_t>(i));
  // The index as second key makes a plain sort keep ties in order: fractions 0.5, 0.2, 0.5 become
  // (0.2, 1), (0.5, 0), (0.5, 2).
  std::sort(order.begin(), order.end());
  // The hits are copied first because writing them back in order would overwrite entries still to
  // be read.
  copy.assign(hits.begin(), hits.end());
  for (size_t i = 0; i < hits.size(); ++i) hits[i] = copy[order[i].second];
}

// The shape passed in must have a single child, as only its child 0 is tested. The fixture may be
// a chain, which has one child per edge, so all of its children are tried.
bool OverlapsShape(const b2Shape& shape, const b2Transform& xf, b2Fixture* f) {
  const b2Transform& fx = f->GetBody()->GetTransform();
  for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
    if (b2TestOverlap(&shape, 0, f->GetShape(), i, xf, fx)) return true;
  return false;
}

// The shape must already be in world coordinates, since it is tested under the identity transform.
// Out receives each overlapping collider once and returns false to stop the search.
template <class Out>
void OverlapShape(const b2Shape& shape, uint32_t mask, Out out) {
  PhysicsWorld& w = Synced();
  b2Transform id;
  id.SetIdentity();
  b2AABB box;
  shape.ComputeAABB(&box, id, 0);
  uint32_t mark = w.NextQueryMark();
  bool triggers = w.queriesHitTriggers;
  QueryAabb(w.World(), box, [&](b2Fixture* f) {
    Collider2D* c = PhysicsWorld::ColliderOf(f);
    if (!c || c->SeenInQuery(mark) || !Passes(c, mask, triggers)) return true;
    if (!OverlapsShape(shape, id, f)) return true;
    c->TakeQueryMark(mark);
    return out(c);
  });
}
}  // namespace

// ---------------------------------------------------------------------------
// Settings

Vec2 Physics2D::Gravity() { return PhysicsWorld::Get().Gravity(); }
void Physics2D::SetGravity(Vec2 g) { PhysicsWorld::Get().SetGravity(g); }
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().IgnoreLayerCollision(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld::Get().GetIgnoreLayerCollision(a, b); }
bool Physics2D::QueriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { PhysicsWorld::Get().queriesHitTriggers = on; }
void Physics2D::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

// ---------------------------------------------------------------------------
// Rays

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  auto hits = Ray(origin, direction, distance, layerMask, false);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  return Ray(origin, direction, distance, layerMask, true);
}

// ---------------------------------------------------------------------------
// Box casts

std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                                uint32_t layerMask) {
  std::vector<RaycastHit2D> hits;
  BoxCastNonAlloc(origin, size, angle, direction, distance, hits, layerMask);
  return hits;
}

// Finds candidates with the whole swept area, then runs a shape cast on each to learn where the
// box first touches it. The results are cleared before anything can fail, so an early return of 0
// leaves them empty.
int Physics2D::BoxCastNonAlloc(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                               std::vector<RaycastHit2D>& results, uint32_t layerMask) {
  results.clear();
  PhysicsWorld& w = Synced();
  Vec2 d = direction.Normalized();
  // Unlike a ray, a cast with no direction or no length still reports what the box touches where
  // it stands.
  float len = std::isfinite(distance) ? std::clamp(distance, 0.0f, kMaxCast) : kMaxCast;
  if (d.SqrLength() == 0) len = 0;
  // Box2D needs some thickness; a flat box is cast as a very thin one.
  Vec2 h{std::max(std::fabs(size.x) * 0.5f, b2_linearSlop), std::max(std::fabs(size.y) * 0.5f, b2_linearSlop)};
  Vec2 corners[4] = {Vec2{-h.x, -h.y}.Rotated(angle), Vec2{h.x, -h.y}.Rotated(angle), Vec2{h.x, h.y}.Rotated(angle),
                     Vec2{-h.x, h.y}.Rotated(angle)};
  b2PolygonShape box;
  if (!shapes::MakePolygon(corners, box)) return 0;
  // The swept area is the hull of the box at both ends, built about the
  // origin and placed by the transform: far from the world's origin, corners
  // added to the origin in floats collapse into a line and Box2D aborts. The
  // hull is ours: Box2D's loops on nearly collinear corners of a thin box.
  // Kept between calls: a fan casts every frame, and the cast allocates nothing.
  static thread_local std::vector<Vec2> swept, hull;
  swept.assign(corners, corners + 4);
  // A sweep shorter than the slop would add corners almost on top of the first four, so the box
  // alone stands for it.
  if (len > b2_linearSlop)
    for (Vec2 c : corners) swept.push_back(c + d * len);
  shapes::ConvexHull(swept, hull);
  b2PolygonShape sweep;
  if (!shapes::MakePolygon(hull, sweep)) return 0;

  // The rotation is zero because the corners were already turned by angle.
  b2Transform start(ToB2(origin), b2Rot(0));
  b2AABB aabb;
  sweep.ComputeAABB(&aabb, start, 0);
  uint32_t mark = w.NextQueryMark();
  bool triggers = w.queriesHitTriggers;
  QueryAabb(w.World(), aabb, [&](b2Fixture* f) {
    Collider2D* c = PhysicsWorld::ColliderOf(f);
    if (!c || c->SeenInQuery(mark) || !Passes(c, layerMask, triggers)) return true;
    if (!OverlapsShape(sweep, start, f)) return true;
    c->TakeQueryMark(mark);
    RaycastHit2D hit;
    hit.collider = c;
    hit.rigidbody = c->AttachedRigidbody();
    // The body's position and the reversed direction are fallbacks, kept when the shape cast below
    // is skipped or finds no hit.
    hit.point = FromB2(f->GetBody()->GetPosition());
    hit.normal = -d;
    // Where along the sweep the box first touches this fixture.
    b2ShapeCastInput in;
    in.proxyA.Set(f->GetShape(), 0);
    in.proxyB.Set(&box, 0);
    in.transformA = f->GetBody()->GetTransform();
    in.transformB = start;
    // Only the box moves, so lambda is the share of the sweep covered before contact: 0.25 of a
    // length of 10 gives a distance of 2.5.
    in.translationB = ToB2(d * len);
    b2ShapeCastOutput out;
    if (len > 0 && f->GetShape()->GetChildCount() == 1 && b2ShapeCast(&out, &in)) {
      hit.fraction = out.lambda;
      hit.point = FromB2(out.point);
      if (out.normal.LengthSquared() > 0) hit.normal = FromB2(out.normal);
    }
    hit.distance = hit.fraction * len;
    results.push_back(hit);
    return true;
  });
  SortByFraction(results);
  return static_cast<int>(results.size());
}

// ---------------------------------------------------------------------------
// Overlaps

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
  PhysicsWorld& w = Synced();
  Collider2D* found = nullptr;
  b2Vec2 p = ToB2(point);
  // The tree needs a box, so the point is widened by 1e-4 each way; TestPoint then decides on the
  // exact point. Box2D's edge and chain shapes contain no points and are not found this way.
  b2AABB box{p - b2Vec2(1e-4f, 1e-4f), p + b2Vec2(1e-4f, 1e-4f)};
  bool triggers = w.queriesHitTriggers;
  QueryAabb(w.World(), box, [&](b2Fixture* f) {
    Collider2D* c = PhysicsWorld::ColliderOf(f);
    if (!Passes(c, layerMask, triggers) || !f->TestPoint(p)) return true;
    found = c;
    return false;
  });
  return found;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
  PhysicsWorld& w = Synced();
  std::vector<Collider2D*> out;
  b2Vec2 p = ToB2(point);
  b2AABB box{p - b2Vec2(1e-4f, 1e-4f), p + b2Vec2(1e-4f, 1e-4f)};
  uint32_t mark = w.NextQueryMark();
  bool triggers = w.queriesHitTriggers;
  QueryAabb(w.World(), box, [&](b2Fixture* f) {
    Collider2D* c = PhysicsWorld::ColliderOf(f);
    if (!c || c->SeenInQuery(mark) || !Passes(c, layerMask, triggers) || !f->TestPoint(p)) return true;
    c->TakeQueryMark(mark);
    out.push_back(c);
    return true;
  });
  return out;
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  // A zero or negative radius is raised to the slop, so the circle still acts as a tiny disc.
  circle.m_radius = std::max(radius, b2_linearSlop);
  Collider2D* found = nullptr;
  OverlapShape(circle, layerMask, [&](Collider2D* c) {
    found = c;
    return false;
  });
  return found;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = std::max(radius, b2_linearSlop);
  std::vector<Collider2D*> out;
  OverlapShape(circle, layerMask, [&](Collider2D* c) {
    out.push_back(c);
    return true;
  });
  return out;
}

int Physics2D::OverlapCollider(const Collider2D* collider, const ContactFilter2D& filter, Collider2D** results,
                               int maxCount) {
  return collider ? collider->OverlapCollider(filter, results, maxCount) : 0;
}

// Fills the caller's array with at most maxCount colliders, in the order found and not by
// distance. Triggers are governed by the filter here, not by the world's queriesHitTriggers.
int Collider2D::OverlapCollider(const ContactFilter2D& filter, Collider2D** results, int maxCount) const {
  if (!world_ || !results || maxCount <= 0) return 0;
  world_->SyncTransforms();
  if (fixtures_.empty()) return 0;
  // One mark serves all fixtures of this collider, so another one touching two of its pieces takes
  // a single slot.
  uint32_t mark = world_->NextQueryMark();
  Rigidbody2D* ownBody = attached_;
  int count = 0;
  for (b2Fixture* mine : fixtures_) {
    const b2Transform& xf = mine->GetBody()->GetTransform();
    for (int child = 0; child < mine->GetShape()->GetChildCount() && count < maxCount; ++child) {
      QueryAabb(world_->World(), mine->GetAABB(child), [&](b2Fixture* f) {
        Collider2D* c = PhysicsWorld::ColliderOf(f);
        if (!c || c == this || c->SeenInQuery(mark) || !c->IsActiveAndEnabled()) return true;
        // The null check matters: without it, two colliders that both lack a body would count as
        // parts of the same one and be skipped.
        if (ownBody && c->attached_ == ownBody) return true;
        if (c->IsTrigger() && !filter.useTriggers) return true;
        if (!filter.PassesLayer(c->node()->layer)) return true;
        const b2Transform& fx = f->GetBody()->GetTransform();
        bool hit = false;
        for (int i = 0; i < f->GetShape()->GetChildCount() && !hit; ++i)
          hit = b2TestOverlap(mine->GetShape(), child, f->GetShape(), i, xf, fx);
        if (!hit) return true;
        c->TakeQueryMark(mark);
        results[count++] = c;
        // A full array ends this tree query, and the same count check then ends the child and
        // fixture loops.
        return count < maxCount;
      });
    }
    if (count >= maxCount) break;
  }
  return count;
}

}  // namespace bt
