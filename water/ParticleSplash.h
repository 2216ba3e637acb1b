// A water particle that hits something fast (a block, the ground, the pool,
// a puddle) throws a few small droplets: a shared, pooled particle effect
// beside the emitter's node, purely visual, so the droplets are not water,
// are counted nowhere and meet no trigger or query. A hit is a sharp change
// of velocity between two frames of a fast particle; a particle moved back
// to the nozzle for reuse is not a hit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;

class ParticleSplash : public Component {
 public:
  /// The effect template, created once per stage on the first hit.
  static constexpr const char* kEffectPath = "Prefabs/LiquidPhysics/WaterSplash";
  static constexpr const char* kEffectName = "WaterSplash";

  /// Speed (units per second) a particle must have had for a hit to splash.
  float minSpeed = 7.0f;
  /// Share of that speed the hit must take away or turn.
  float minChange = 0.55f;
  /// Droplets per hit.
  int droplets = 3;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  ParticleSystem* Effect();

  Rigidbody2D* body_ = nullptr;
  SpriteRenderer* sprite_ = nullptr;
  ParticleSystem* effect_ = nullptr;  // under the stage root: outlives the particle
  Vec2 lastVelocity_{};
  Vec2 lastPosition_{};
  bool fresh_ = true;
};

}  // namespace bt
