#include "water/ParticleSplash.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Template.h"

namespace bt {

namespace {
float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

void ParticleSplash::Awake() {
  if (Node* parent = node()->Parent()) body_ = parent->GetComponent<Rigidbody2D>();
  sprite_ = node()->GetComponent<SpriteRenderer>();
}

void ParticleSplash::OnEnable() { fresh_ = true; }

ParticleSystem* ParticleSplash::Effect() {
  if (effect_) return effect_;
  // The particle sits under the emitter's node, the emitter under the stage
  // root; the effect goes beside the emitter (the emitter's children are its
  // particles and nothing else), so it lives and dies with the stage.
  Node* particle = node()->Parent();
  Node* emitter = particle ? particle->Parent() : nullptr;
  if (!emitter) return nullptr;
  Node* home = emitter->Parent() ? emitter->Parent() : emitter;
  Node* n = home->FindChild(kEffectName);
  if (!n) {
    auto made = Templates::Instantiate(kEffectPath, home);
    if (!made) {
      Log::Error("<color=red>splash effect missing: " + made.error() + "</color>");
      minSpeed = INFINITY;  // say it once per particle, then stay quiet
      return nullptr;
    }
    n = *made;
    n->name = kEffectName;
  }
  effect_ = n->GetComponent<ParticleSystem>();
  return effect_;
}

void ParticleSplash::Update() {
  if (!body_) return;
  Vec2 v = body_->Velocity();
  Vec3 p3 = body_->node()->Position();
  Vec2 p{p3.x, p3.y};
  Vec2 lastV = lastVelocity_, lastP = lastPosition_;
  bool fresh = fresh_;
  lastVelocity_ = v;
  lastPosition_ = p;
  fresh_ = false;
  if (fresh) return;
  float before = Length(lastV);
  if (before < minSpeed) return;
  Vec2 change = v - lastV;
  float turned = Length(change);
  if (turned < before * minChange) return;
  // Moved farther than it could fly in the frame: put back at the nozzle, not a hit.
  float dt = std::max(Time::deltaTime(), 1e-4f);
  if (Length(p - lastP) > before * dt * 3 + 0.5f) return;
  ParticleSystem* fx = Effect();
  if (!fx) return;
  // Thrown back along the push the particle got from what it hit.
  float angle = std::atan2(change.x, change.y) * kRad2Deg;
  fx->node()->SetPosition({p.x, p.y, fx->node()->Position().z});
  fx->node()->SetRotation(-angle);
  if (sprite_) {
    Color c = sprite_->color;
    fx->startColor = {c.r + (1 - c.r) * 0.15f, c.g + (1 - c.g) * 0.15f, c.b + (1 - c.b) * 0.15f, c.a};
  }
  fx->Emit(droplets);
}

}  // namespace bt
