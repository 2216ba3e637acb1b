/*
 * Simulates a pool of particles and draws them as one batch of textured quads. Play starts an
 * emission cycle, and Update advances it through Simulate, which first ages and moves the living
 * particles and then adds new ones by rate and by timed bursts. All emission ends in EmitOne,
 * which enforces the maxParticles limit. Positions are kept in world or node space according to
 * simulationSpace, and emission, gravity and drawing must all follow the same choice.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/ShapeSprite.h"
#include "engine/resources/FieldTable.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Template.h"

namespace bt {

namespace {
constexpr float kGravity = 9.81f;

const std::shared_ptr<Sprite>& DefaultParticleSprite() {
  static const std::shared_ptr<Sprite> s = [] {
    ShapeSpec shape;
    shape.kind = ShapeKind::Circle;
    shape.width = shape.height = 32;
    shape.gradient = GradientDirection::None;
    shape.pixelsPerUnit = 32;
    return ShapeSprite::Get(shape);
  }();
  return s;
}
}  // namespace

// An empty or reversed range yields its minimum without drawing from rng_; the distribution needs
// min <= max.
float ParticleSystem::Pick(MinMaxFloat r) {
  if (r.max <= r.min) return r.min;
  return std::uniform_real_distribution<float>(r.min, r.max)(rng_);
}

// Each particle needs 4 vertices and 6 indices, so a limit of 100 reserves 400 and 600. The clamp
// matters because a negative limit cast to size_t would ask for a huge buffer.
void ParticleSystem::Reserve() {
  size_t cap = static_cast<size_t>(std::max(0, maxParticles));
  particles_.reserve(cap);
  verts_.reserve(cap * 4);
  indices_.reserve(cap * 6);
}

void ParticleSystem::Awake() { Reserve(); }

void ParticleSystem::Start() {
  if (playOnAwake) Play();
}

// Calling this while already emitting leaves the running cycle untouched. Otherwise the clock, the
// carry and the burst index restart, while particles still alive from an earlier run stay. The
// sort is needed because Simulate walks the bursts with one index and stops at the first that
// isn't due.
void ParticleSystem::Play() {
  Reserve();
  if (!emitting_) {
    time_ = 0;
    emitCarry_ = 0;
    nextBurst_ = 0;
    std::sort(bursts.begin(), bursts.end(), [](auto& a, auto& b) { return a.time < b.time; });
  }
  playing_ = emitting_ = true;
}

// Without `clear`, living particles carry on to the end of their lifetimes, because Simulate moves
// them before it looks at emitting_.
void ParticleSystem::Stop(bool clear) {
  playing_ = emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// Works without Play, as it doesn't depend on emitting_; whatever exceeds the limit is dropped.
void ParticleSystem::Emit(int count) {
  Reserve();
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Direction and start point in the node's local frame.
  float angle = shape == ParticleShape::Cone ? (unit(rng_) * 2 - 1) * shapeAngle : unit(rng_) * 360.0f;
  // A cone spreads to both sides of local up: with shapeAngle 20, a random 0.75 gives +10 degrees.
  // A circle uses the full turn.
  Vec2 dir = Vec2{0, 1}.Rotated(angle);
  // The square root spreads start points evenly over the disc's area: a random 0.25 gives half the
  // radius, which encloses a quarter of the area. Without it they would crowd the centre.
  float rr = shapeRadius * std::sqrt(unit(rng_));
  Vec2 start = Vec2{rr, 0}.Rotated(unit(rng_) * 360.0f);
  Particle p;
  // The floor keeps the division by lifetime in Draw defined.
  p.lifetime = std::max(1e-3f, Pick(startLifetime));
  p.age = 0;
  p.size = Pick(startSize);
  p.color = startColor;
  float speed = Pick(startSpeed);
  // World particles are converted once, at birth, so later movement of the node doesn't carry them
  // along; local ones follow it through the matrix used in Draw.
  if (simulationSpace == ParticleSimulationSpace::World) {
    p.position = node()->TransformPoint(start);
    p.velocity = node()->TransformDirection(dir) * speed;
  } else {
    p.position = start;
    p.velocity = dir * speed;
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // 1. Age, move and retire live particles (swap-remove keeps the pool dense).
  Vec2 g{0, -kGravity * gravityModifier};
  // Gravity is set in world axes, so for local particles it is turned into the node's frame and
  // still pulls down in the world when the node is rotated.
  if (simulationSpace == ParticleSimulationSpace::Local) g = node()->InverseTransformDirection(g);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle takes this slot and the index stays put, so the moved one is processed
      // in the same step. This changes the order of the pool, and with it the drawing order.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!emitting_) return;
  // 2. Emit by rate and bursts, then wrap or end the cycle.
  time_ += dt;
  // The fraction left over is carried to the next step, so low rates still emit: at 50 per second
  // and a dt of 0.016, the first step adds 0.8 and emits none, the second reaches 1.6, emits one
  // and keeps 0.6.
  emitCarry_ += rateOverTime * dt;
  int n = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(n);
  for (int i = 0; i < n; ++i) EmitOne();
  while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) {
    Emit(bursts[nextBurst_].count);
    ++nextBurst_;
  }
  if (time_ >= duration) {
    // Wrapping keeps the overshoot: time 5.3 with duration 5 restarts at 0.3, and bursts due by
    // then fire in this same step. The duration test keeps zero out of fmod.
    if (looping && duration > 0) {
      time_ = std::fmod(time_, duration);
      nextBurst_ = 0;
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) Emit(bursts[nextBurst_++].count);
    } else {
      emitting_ = false;
      playing_ = false;
    }
  }
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

Vec2 ParticleSystem::ParticleWorldPosition(int index) const {
  if (index < 0 || index >= particleCount()) return {};
  const Vec2 p = particles_[index].position;
  return simulationSpace == ParticleSimulationSpace::World ? p : node()->TransformPoint(p);
}

void ParticleSystem::Draw(DrawContext& ctx) {
  if (particles_.empty()) return;
  const Sprite& s = sprite && sprite->texture ? *sprite : *DefaultParticleSprite();
  Rect uv = s.UvRect();
  verts_.clear();
  indices_.clear();
  for (const Particle& p : particles_) {
    // Simulate retires particles once age reaches lifetime, so t stays below 1 here.
    float t = p.age / p.lifetime;
    float half = 0.5f * p.size * Mathf::LerpUnclamped(sizeOverLifetimeStart, sizeOverLifetimeEnd, t);
    Color k = Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
    Color c{p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
    // Index of this quad's first vertex; the second particle starts at 4 and gets triangles 4, 5,
    // 6 and 4, 6, 7.
    int b = static_cast<int>(verts_.size());
    verts_.push_back({{p.position.x - half, p.position.y - half}, c, {uv.x, uv.y}});
    verts_.push_back({{p.position.x + half, p.position.y - half}, c, {uv.xMax(), uv.y}});
    verts_.push_back({{p.position.x + half, p.position.y + half}, c, {uv.xMax(), uv.yMax()}});
    verts_.push_back({{p.position.x - half, p.position.y + half}, c, {uv.x, uv.yMax()}});
    for (int q : {0, 1, 2, 0, 2, 3}) indices_.push_back(b + q);
  }
  // World positions are already final, and the node's matrix would transform them a second time.
  Affine2 model = simulationSpace == ParticleSimulationSpace::World ? Affine2{} : node()->WorldMatrix();
  ctx.DrawGeometry(s.texture.get(), model, verts_, indices_);
}

void RegisterParticleSystem() {
  ComponentRegistry::RegisterType<ParticleSystem>("ParticleSystem", [](ParticleSystem& p, const Json& f,
                                                                       TemplateContext& ctx) {
    ReadRendererFields(p, f, ctx);
    // A plain number becomes a range with equal ends, which Pick returns as it is; a missing key
    // keeps the default passed in.
    auto range = [&](const char* key, MinMaxFloat def) {
      auto it = f.find(key);
      if (it == f.end()) return def;
      if (it->is_number()) return MinMaxFloat{it->get<float>(), it->get<float>()};
      Vec2 v = fields::ToVec2(*it, {def.min, def.max});
      return MinMaxFloat{v.x, v.y};
    };
    static const FieldTable<ParticleSystem> kFields = FieldTable<ParticleSystem>("ParticleSystem")
                                                          .Field("duration", &ParticleSystem::duration)
                                                          .Field("looping", &ParticleSystem::looping)
                                                          .Field("playOnAwake", &ParticleSystem::playOnAwake)
                                                          .Field("startColor", &ParticleSystem::startColor)
                                                          .Field("gravityModifier", &ParticleSystem::gravityModifier)
                                                          .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
                                                          .Field("rateOverTime", &ParticleSystem::rateOverTime)
                                                          .Field("shapeAngle", &ParticleSystem::shapeAngle)
                                                          .Field("shapeRadius", &ParticleSystem::shapeRadius);
    kFields.Read(p, f, ctx);
    p.startLifetime = range("startLifetime", p.startLifetime);
    p.startSpeed = range("startSpeed", p.startSpeed);
    p.startSize = range("startSize", p.startSize);
    std::string space = fields::String(f, "simulationSpace", "local");
    if (space != "local" && space != "world") return ctx.Fail(ctx.Source() + ": simulationSpace must be local or world");
    p.simulationSpace = space == "world" ? ParticleSimulationSpace::World : ParticleSimulationSpace::Local;
    // The bursts may be listed in any order, since Play sorts them.
    if (auto it = f.find("bursts"); it != f.end() && it->is_array())
      for (auto& b : *it) p.bursts.push_back({fields::Float(b, "time", 0), fields::Int(b, "count", 10)});
    std::string shape = fields::String(f, "shape", "cone");
    if (shape != "cone" && shape != "circle") return ctx.Fail(ctx.Source() + ": particle shape must be cone or circle");
    p.shape = shape == "circle" ? ParticleShape::Circle : ParticleShape::Cone;
    Vec2 sol = fields::Vector2(f, "sizeOverLifetime", {1, 1});
    p.sizeOverLifetimeStart = sol.x;
    p.sizeOverLifetimeEnd = sol.y;
    // Anything but an array of exactly two colours leaves both ends unchanged.
    if (auto it = f.find("colorOverLifetime"); it != f.end() && it->is_array() && it->size() == 2) {
      p.colorOverLifetimeStart = fields::ToColor((*it)[0]);
      p.colorOverLifetimeEnd = fields::ToColor((*it)[1]);
    }
    p.maxParticles = std::max(0, fields::Int(f, "maxParticles", p.maxParticles));
    if (auto it = f.find("sprite"); it != f.end()) {
      auto s = ReadSprite(*it, f);
      if (!s) return ctx.Fail(ctx.Source() + ": " + s.error());
      p.sprite = *s;
    }
  });
}

}  // namespace bt
