/*
 * Keeps a list of the colliders inside the trigger and, on each fixed step, pushes their dynamic
 * bodies according to how much of them lies below a horizontal line in world space. The enter and
 * exit callbacks fill and empty the list, and FixedUpdate walks it. Measure adds up the submerged
 * area over a collider's fixtures, and the resulting area, centroid and share drive buoyancy, drag
 * and flow.
 */
#include "engine/physics/BuoyancyEffector2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace bt {

namespace {
struct Submerged {
  float area = 0;
  float full = 0;
  b2Vec2 centroid{0, 0};  // area-weighted sum until divided
};

// Part of a circle below the line y = level.
void AddCircle(b2Vec2 c, float r, float level, Submerged& s) {
  float full = b2_pi * r * r;
  s.full += full;
  float h = level - (c.y - r);  // depth of the submerged cap
  if (h <= 0) return;
  if (h >= 2 * r) {
    s.area += full;
    s.centroid += full * c;
    return;
  }
  // Worked case: r = 1 with the centre on the surface gives h = 1, d = 0 and half = 1, so the area
  // is pi/2 and the centroid lies about 0.42 below the centre.
  float d = r - h;  // centre height above the chord, negative when mostly under
  float half = std::sqrt(std::max(0.0f, r * r - d * d));
  float area = r * r * std::acos(std::clamp(d / r, -1.0f, 1.0f)) - d * half;
  if (area <= 0) return;
  float below = (2.0f * half * half * half) / (3.0f * area);  // centroid distance below the centre
  s.area += area;
  s.centroid += area * b2Vec2(c.x, c.y - below);
}

// Part of a convex polygon below the line y = level (clipped in place).
void AddPolygon(const b2Vec2* v, int n, float level, Submerged& s) {
  // Each edge adds at most two points, its start and a crossing, so twice the vertex limit is
  // enough.
  b2Vec2 clip[2 * b2_maxPolygonVertices];
  int m = 0;
  float full = 0;
  for (int i = 0; i < n; ++i) {
    b2Vec2 a = v[i], b = v[(i + 1) % n];
    full += b2Cross(a, b);
    bool ain = a.y <= level, bin = b.y <= level;
    if (ain) clip[m++] = a;
    if (ain != bin) {
      // The ends lie on different sides of the level, so b.y - a.y cannot be zero. With a.y = 0,
      // b.y = 4 and level = 1, t is 0.25.
      float t = (level - a.y) / (b.y - a.y);
      clip[m++] = a + t * (b - a);
    }
  }
  s.full += 0.5f * std::fabs(full);
  if (m < 3) return;
  float area = 0;
  b2Vec2 cen{0, 0};
  for (int i = 0; i < m; ++i) {
    b2Vec2 a = clip[i], b = clip[(i + 1) % m];
    float cr = b2Cross(a, b);
    area += cr;
    cen += cr * (a + b);
  }
  area *= 0.5f;
  if (std::fabs(area) < 1e-9f) return;
  // Divide while the area still has its sign: cen carries the same sign, so the winding cancels
  // out. Taking the absolute value first would mirror the centroid of a clockwise polygon.
  b2Vec2 c = (1.0f / (6.0f * area)) * cen;
  area = std::fabs(area);
  s.area += area;
  s.centroid += area * c;
}

// Shapes are moved to world space first because the level is a world height. Fixtures other than
// circles and polygons add nothing.
Submerged Measure(const Collider2D& col, float level) {
  Submerged s;
  for (b2Fixture* f : col.Fixtures()) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    if (f->GetType() == b2Shape::e_circle) {
      auto* c = static_cast<const b2CircleShape*>(f->GetShape());
      AddCircle(b2Mul(xf, c->m_p), c->m_radius, level, s);
    } else if (f->GetType() == b2Shape::e_polygon) {
      auto* p = static_cast<const b2PolygonShape*>(f->GetShape());
      b2Vec2 w[b2_maxPolygonVertices];
      for (int i = 0; i < p->m_count; ++i) w[i] = b2Mul(xf, p->m_vertices[i]);
      AddPolygon(w, p->m_count, level, s);
    }
  }
  return s;
}
}  // namespace

float BuoyancyEffector2D::SurfaceWorldY() const { return node()->TransformPoint({0, surfaceLevel}).y; }

void BuoyancyEffector2D::Awake() {
  auto* col = node()->GetComponent<Collider2D>();
  if (!col || !col->IsTrigger())
    Log::Warning("BuoyancyEffector2D needs a trigger collider on its node: " + node()->Path());
}

void BuoyancyEffector2D::OnTriggerEnter2D(Collider2D* other) {
  // A collider already listed is not added again, which would apply its forces twice per step.
  if (std::find(inside_.begin(), inside_.end(), other) == inside_.end()) inside_.push_back(other);
}

void BuoyancyEffector2D::OnTriggerExit2D(Collider2D* other) {
  inside_.erase(std::remove(inside_.begin(), inside_.end(), other), inside_.end());
}

void BuoyancyEffector2D::FixedUpdate() {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world) return;
  Vec2 g = world->Gravity();
  float level = SurfaceWorldY();
  b2Vec2 flow = ToB2(Vec2{1, 0}.Rotated(flowAngle) * flowMagnitude);
  size_t w = 0;
  for (size_t i = 0; i < inside_.size(); ++i) {
    Collider2D* c = inside_[i].Get();
    if (!c) continue;  // gone: drop it
    // Compacts the list in place. This comes before the checks below, so a collider that is merely
    // disabled keeps its place and floats again once enabled.
    inside_[w++] = inside_[i];
    if (c->IsTrigger() || !c->IsActiveAndEnabled()) continue;
    Rigidbody2D* rb = c->AttachedRigidbody();
    if (!rb || !rb->IsDynamic() || !rb->Body()) continue;
    Submerged s = Measure(*c, level);
    if (s.area <= 0 || s.full <= 0) continue;
    b2Body* body = rb->Body();
    b2Vec2 at = (1.0f / s.area) * s.centroid;
    float share = std::min(1.0f, s.area / s.full);
    // Gravity {0, -10}, density 2 and area 0.5 give a force of {0, 10}, applied at the submerged
    // centroid so that a tilted body also turns.
    body->ApplyForce(ToB2(g * (-density * s.area)), at, true);
    // Scaling by mass makes linearDrag a rate per second, independent of how heavy the body is.
    body->ApplyForce(-linearDrag * share * body->GetMass() * body->GetLinearVelocityFromWorldPoint(at), at, true);
    if (flowMagnitude != 0) body->ApplyForce(share * flow, at, true);
    body->ApplyTorque(-angularDrag * share * rb->Inertia() * body->GetAngularVelocity(), true);
  }
  inside_.resize(w);
}

}  // namespace bt
