#include "engine/physics/LiquidSolver.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody2D.h"

namespace bt {

namespace {
// The grid never grows past this many cells a side; drops beyond it share the
// edge cells (found all the same, only slower).
constexpr int kMaxGridSide = 1024;
// A sleeping drop is woken only for a change of velocity above this (units/s),
// so settled liquid may rest.
constexpr float kWakeChange = 0.05f;
// Shifts below this are left out (world units).
constexpr float kMinShift = 1e-4f;
}  // namespace

LiquidSolver::LiquidSolver() { Configure(); }

void LiquidSolver::Configure() {
  // The density of a drop inside liquid at rest: its neighbours on a
  // triangular lattice of the rest spacing.
  const float h = std::max(settings.interactionRadius, 1e-3f);
  const float s = std::clamp(settings.restSpacing, 1e-3f, h);
  const int reach = static_cast<int>(std::ceil(h / s)) + 1;
  float rho = 0;
  for (int j = -reach; j <= reach; ++j)
    for (int i = -reach * 2; i <= reach * 2; ++i) {
      float x = s * (static_cast<float>(i) + 0.5f * static_cast<float>(j));
      float y = s * static_cast<float>(j) * 0.8660254f;
      float r = std::sqrt(x * x + y * y);
      if (r <= 0 || r >= h) continue;
      float q = 1 - r / h;
      rho += q * q;
    }
  restDensity_ = rho;
}

void LiquidSolver::Add(Rigidbody2D* body) {
  if (std::find(members_.begin(), members_.end(), body) == members_.end()) members_.push_back(body);
}

void LiquidSolver::Remove(Rigidbody2D* body) { std::erase(members_, body); }

void LiquidSolver::Step(float dt, Vec2 gravity) {
  count_ = 0;
  pairCount_ = 0;
  shifted_ = false;
  if (dt <= 0 || members_.empty()) return;
  Gather(dt, gravity);
  if (count_ < 2) {
    DragBodies();
    return;
  }
  BuildGrid();
  FindPairs();
  if (pairCount_ == 0) {
    DragBodies();
    return;
  }
  Viscosity(dt);
  Contacts();
  // The viscosity and the contacts changed the velocities: move the predictions with them.
  for (int i = 0; i < count_; ++i) {
    px_[i] += dt * (vx_[i] - v0x_[i]);
    py_[i] += dt * (vy_[i] - v0y_[i]);
  }
  Relax();
  Scatter(dt);
  shifted_ = true;
  DragBodies();
}

template <typename T>
static void Fit(std::vector<T>& v, size_t n) {
  if (v.size() < n) v.resize(n);
}

void LiquidSolver::Gather(float dt, Vec2 gravity) {
  size_t n = members_.size();
  Fit(body_, n);
  Fit(px_, n), Fit(py_, n), Fit(vx_, n), Fit(vy_, n), Fit(v0x_, n), Fit(v0y_, n);
  Fit(dx_, n), Fit(dy_, n), Fit(sx_, n), Fit(sy_, n), Fit(rho_, n), Fit(rhoNear_, n), Fit(cell_, n), Fit(sorted_, n);
  int k = 0;
  for (Rigidbody2D* rb : members_) {
    b2Body* b = rb->Body();
    if (!b || !b->IsEnabled() || b->GetType() != b2_dynamicBody) continue;
    const b2Vec2& c = b->GetWorldCenter();
    const b2Vec2& v = b->GetLinearVelocity();
    float gs = b->GetGravityScale();
    body_[k] = b;
    vx_[k] = v0x_[k] = v.x;
    vy_[k] = v0y_[k] = v.y;
    // Where Box2D's step would take the drop on its own.
    px_[k] = c.x + dt * (v.x + dt * gravity.x * gs);
    py_[k] = c.y + dt * (v.y + dt * gravity.y * gs);
    dx_[k] = dy_[k] = sx_[k] = sy_[k] = 0;
    ++k;
  }
  count_ = k;
}

void LiquidSolver::BuildGrid() {
  const float h = settings.interactionRadius;
  float minX = px_[0], maxX = px_[0], minY = py_[0], maxY = py_[0];
  for (int i = 1; i < count_; ++i) {
    minX = std::min(minX, px_[i]);
    maxX = std::max(maxX, px_[i]);
    minY = std::min(minY, py_[i]);
    maxY = std::max(maxY, py_[i]);
  }
  auto side = [h](float extent) {
    float cells = std::floor(extent / h) + 1;
    return cells < kMaxGridSide ? std::max(1, static_cast<int>(cells)) : kMaxGridSide;
  };
  gridW_ = side(maxX - minX);
  gridH_ = side(maxY - minY);
  gridX_ = minX;
  gridY_ = minY;
  size_t cells = static_cast<size_t>(gridW_) * static_cast<size_t>(gridH_);
  Fit(cellStart_, cells + 1);
  std::fill(cellStart_.begin(), cellStart_.begin() + static_cast<long>(cells) + 1, 0);
  const float inv = 1 / h;
  for (int i = 0; i < count_; ++i) {
    int cx = std::clamp(static_cast<int>((px_[i] - gridX_) * inv), 0, gridW_ - 1);
    int cy = std::clamp(static_cast<int>((py_[i] - gridY_) * inv), 0, gridH_ - 1);
    cell_[i] = cy * gridW_ + cx;
    ++cellStart_[static_cast<size_t>(cell_[i]) + 1];
  }
  for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  // Stable counting sort: within a cell, drops keep the order they were added.
  // cell_ doubles as the write cursor's cell, cellStart_ is restored after.
  for (int i = 0; i < count_; ++i) sorted_[static_cast<size_t>(cellStart_[static_cast<size_t>(cell_[i])]++)] = i;
  for (size_t c = cells; c > 0; --c) cellStart_[c] = cellStart_[c - 1];
  cellStart_[0] = 0;
}

void LiquidSolver::AddPair(int i, int j) {
  const float h = settings.interactionRadius;
  float ex = px_[j] - px_[i];
  float ey = py_[j] - py_[i];
  float r2 = ex * ex + ey * ey;
  if (r2 >= h * h) return;
  float r = std::sqrt(r2);
  float nx, ny;
  if (r > 1e-6f) {
    nx = ex / r;
    ny = ey / r;
  } else {
    // Drops on the same spot: part them sideways, the later one to the right.
    nx = 1;
    ny = 0;
  }
  pairI_.push_back(i);
  pairJ_.push_back(j);
  pairQ_.push_back(1 - r / h);
  pairNx_.push_back(nx);
  pairNy_.push_back(ny);
}

void LiquidSolver::FindPairs() {
  pairI_.clear();
  pairJ_.clear();
  pairQ_.clear();
  pairNx_.clear();
  pairNy_.clear();
  // Each pair once: the rest of the own cell, then the right, upper-left,
  // upper and upper-right cells.
  static constexpr int kNext[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  for (int cy = 0; cy < gridH_; ++cy)
    for (int cx = 0; cx < gridW_; ++cx) {
      const size_t c = static_cast<size_t>(cy * gridW_ + cx);
      const int begin = cellStart_[c], end = cellStart_[c + 1];
      for (int a = begin; a < end; ++a) {
        const int i = sorted_[static_cast<size_t>(a)];
        for (int b = a + 1; b < end; ++b) AddPair(i, sorted_[static_cast<size_t>(b)]);
        for (const auto& d : kNext) {
          int nx = cx + d[0], ny = cy + d[1];
          if (nx < 0 || nx >= gridW_ || ny >= gridH_) continue;
          const size_t n = static_cast<size_t>(ny * gridW_ + nx);
          for (int b = cellStart_[n]; b < cellStart_[n + 1]; ++b) AddPair(i, sorted_[static_cast<size_t>(b)]);
        }
      }
    }
  pairCount_ = static_cast<int>(pairI_.size());
}

void LiquidSolver::Viscosity(float dt) {
  const float sigma = settings.viscosity, beta = settings.quadraticViscosity;
  const float smooth = settings.smoothing;
  for (int p = 0; p < pairCount_; ++p) {
    const int i = pairI_[static_cast<size_t>(p)], j = pairJ_[static_cast<size_t>(p)];
    const float q = pairQ_[static_cast<size_t>(p)];
    const float nx = pairNx_[static_cast<size_t>(p)], ny = pairNy_[static_cast<size_t>(p)];
    float ux = vx_[i] - vx_[j], uy = vy_[i] - vy_[j];
    // Radial damping (approaching and parting drops), then a share of the whole difference.
    float u = ux * nx + uy * ny;
    float mag = dt * q * (sigma * std::fabs(u) + beta * u * u);
    float radial = std::copysign(std::min(mag, std::fabs(u)), u) * 0.5f;
    float ix = radial * nx + smooth * q * ux * 0.5f;
    float iy = radial * ny + smooth * q * uy * 0.5f;
    vx_[i] -= ix;
    vy_[i] -= iy;
    vx_[j] += ix;
    vy_[j] += iy;
  }
}

void LiquidSolver::Contacts() {
  // Drops closer than the contact spacing stop approaching each other, as
  // touching bodies do in Box2D's velocity solver; repeated so that the
  // weight of deep liquid is carried down to the floor.
  const float s = settings.contactSpacing, h = settings.interactionRadius;
  const float qContact = 1 - s / h;  // q at the contact spacing
  for (int it = 0; it < settings.contactIterations; ++it)
    for (int p = 0; p < pairCount_; ++p) {
      if (pairQ_[static_cast<size_t>(p)] <= qContact) continue;
      const int i = pairI_[static_cast<size_t>(p)], j = pairJ_[static_cast<size_t>(p)];
      const float nx = pairNx_[static_cast<size_t>(p)], ny = pairNy_[static_cast<size_t>(p)];
      float u = (vx_[j] - vx_[i]) * nx + (vy_[j] - vy_[i]) * ny;
      if (u >= 0) continue;
      float half = 0.5f * u;
      vx_[i] += half * nx;
      vy_[i] += half * ny;
      vx_[j] -= half * nx;
      vy_[j] -= half * ny;
    }
}

void LiquidSolver::Relax() {
  const float h = settings.interactionRadius;
  const float k = settings.stiffness, kNear = settings.nearStiffness;
  const float rho0 = restDensity_;
  for (int i = 0; i < count_; ++i) rho_[i] = rhoNear_[i] = 0;
  for (int p = 0; p < pairCount_; ++p) {
    const float q = pairQ_[static_cast<size_t>(p)];
    const float q2 = q * q, q3 = q2 * q;
    const int i = pairI_[static_cast<size_t>(p)], j = pairJ_[static_cast<size_t>(p)];
    rho_[i] += q2;
    rho_[j] += q2;
    rhoNear_[i] += q3;
    rhoNear_[j] += q3;
  }
  // Pressure and near pressure per drop (kept in the density arrays). A drop
  // with fewer neighbours than at rest (the surface) draws them in only
  // gently, so the liquid holds together without balling up.
  for (int i = 0; i < count_; ++i) {
    float press = k * (rho_[i] - rho0);
    if (press < 0) press *= 0.5f;
    rho_[i] = press;
    rhoNear_[i] = kNear * rhoNear_[i];
  }
  for (int p = 0; p < pairCount_; ++p) {
    const int i = pairI_[static_cast<size_t>(p)], j = pairJ_[static_cast<size_t>(p)];
    const float q = pairQ_[static_cast<size_t>(p)];
    const float nx = pairNx_[static_cast<size_t>(p)], ny = pairNy_[static_cast<size_t>(p)];
    // The pressure becomes motion (the liquid flows from crowded to sparse);
    // the near pressure only moves the drops apart, as Box2D's position
    // correction parts overlapping bodies, so drops born on top of each
    // other do not fly apart.
    float d = 0.25f * h * (rho_[i] + rho_[j]) * q;
    dx_[i] -= d * nx;
    dy_[i] -= d * ny;
    dx_[j] += d * nx;
    dy_[j] += d * ny;
    float e = 0.25f * h * (rhoNear_[i] + rhoNear_[j]) * q * q;
    sx_[i] -= e * nx;
    sy_[i] -= e * ny;
    sx_[j] += e * nx;
    sy_[j] += e * ny;
  }
}

void LiquidSolver::Scatter(float dt) {
  const float inv = 1 / dt;
  const float cap = settings.maxCorrection;
  for (int i = 0; i < count_; ++i) {
    float cx = dx_[i] * inv, cy = dy_[i] * inv;
    float len = std::sqrt(cx * cx + cy * cy);
    if (len > cap) {
      cx *= cap / len;
      cy *= cap / len;
    }
    float nvx = vx_[i] + cx, nvy = vy_[i] + cy;
    float chx = nvx - v0x_[i], chy = nvy - v0y_[i];
    float change2 = chx * chx + chy * chy;
    if (change2 == 0) continue;
    b2Body* b = body_[i];
    if (!b->IsAwake() && change2 < kWakeChange * kWakeChange) continue;
    b->SetLinearVelocity({nvx, nvy});
  }
}

}  // namespace bt

namespace bt {

void LiquidSolver::DragBodies() {
  const float share = settings.bodyDrag;
  if (share <= 0) return;
  for (int i = 0; i < count_; ++i) {
    b2Body* drop = body_[i];
    for (b2ContactEdge* e = drop->GetContactList(); e; e = e->next) {
      b2Body* other = e->other;
      if (other->GetType() != b2_dynamicBody || !e->contact->IsTouching() || !e->contact->IsEnabled()) continue;
      if (e->contact->GetFixtureA()->IsSensor() || e->contact->GetFixtureB()->IsSensor()) continue;
      auto* rb = reinterpret_cast<Rigidbody2D*>(other->GetUserData().pointer);
      if (rb && rb->IsLiquid()) continue;
      const b2Vec2 at = drop->GetWorldCenter();
      b2Vec2 rel = drop->GetLinearVelocity() - other->GetLinearVelocityFromWorldPoint(at);
      // Shared as between two masses, so the pair's momentum is kept.
      float m1 = drop->GetMass(), m2 = other->GetMass();
      float reduced = m1 * m2 / (m1 + m2);
      b2Vec2 impulse = (share * reduced) * rel;
      drop->ApplyLinearImpulse(-impulse, at, true);
      other->ApplyLinearImpulse(impulse, at, true);
    }
  }
}

void LiquidSolver::AfterStep() {
  if (!shifted_) return;
  shifted_ = false;
  const float cap = settings.maxShift;
  for (int i = 0; i < count_; ++i) {
    float ex = sx_[i], ey = sy_[i];
    float len2 = ex * ex + ey * ey;
    if (len2 < kMinShift * kMinShift) continue;
    b2Body* b = body_[i];
    if (!b->IsEnabled() || !b->IsAwake()) continue;
    if (len2 > cap * cap) {
      float f = cap / std::sqrt(len2);
      ex *= f;
      ey *= f;
    }
    b2Vec2 p = b->GetPosition();
    b->SetTransform({p.x + ex, p.y + ey}, b->GetAngle());
  }
}

}  // namespace bt
