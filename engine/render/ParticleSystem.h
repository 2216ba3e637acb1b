// A simple particle effect: particles emitted at a rate and in bursts, from
// a cone or a circle around the node, each with a lifetime, start speed,
// size and colour that change over its life, pulled by gravity. Simulated in
// world space (particles stay where they were emitted when the node moves)
// or local space (they move with it), in game or real time. The pool is
// sized once (maxParticles): nothing is allocated per particle per frame.
#pragma once

#include <memory>
#include <random>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace bt {

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Cone, Circle };

/// A value drawn uniformly between min and max for each particle.
struct MinMaxFloat {
  float min = 1, max = 1;
};

struct ParticleBurst {
  /// Seconds into each cycle.
  float time = 0;
  int count = 10;
};

class ParticleSystem : public Renderer {
 public:
  /// Length of one emission cycle in seconds.
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  /// Seconds a particle lives.
  MinMaxFloat startLifetime{1, 1};
  /// World units per second along the emission direction.
  MinMaxFloat startSpeed{2, 2};
  /// Width and height of a particle in world units.
  MinMaxFloat startSize{0.2f, 0.2f};
  Color startColor = Color::White();
  /// Multiplies the pull of 9.81 units/s² downwards; 0 = none.
  float gravityModifier = 0;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  /// Runs on real time, so it keeps moving while the game is paused (time scale 0).
  bool useUnscaledTime = false;
  /// Particles per second while emitting.
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  /// Half the cone's opening in degrees around the node's up direction.
  float shapeAngle = 25;
  /// Particles start anywhere within this radius of the node.
  float shapeRadius = 0;
  /// Size multiplier at birth and at death (linear in between).
  float sizeOverLifetimeStart = 1, sizeOverLifetimeEnd = 1;
  /// Colour multiplier at birth and at death (linear in between).
  Color colorOverLifetimeStart = Color::White(), colorOverLifetimeEnd = Color::White();
  /// Most particles alive at once; further emissions are dropped.
  int maxParticles = 1000;
  /// The look of one particle; a soft white disc when unset.
  std::shared_ptr<Sprite> sprite;

  void Play();
  /// Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  /// Removes every live particle.
  void Clear();
  /// Emits particles now, whether playing or not.
  void Emit(int count);
  /// Seeds the effect's own random source (it never draws from the game's).
  void Seed(uint32_t seed) { rng_.seed(seed); }
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  /// Emitting, or particles still alive.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Advances the effect by dt seconds (Update does this every frame).
  void Simulate(float dt);

  /// Position of a live particle in world space (for tests and tools).
  Vec2 ParticleWorldPosition(int index) const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Draw(DrawContext& ctx) override;

 private:
  struct Particle {
    Vec2 position;  // world or local, by simulationSpace
    Vec2 velocity;
    float age, lifetime, size;
    Color color;
  };
  void Reserve();
  void EmitOne();
  float Pick(MinMaxFloat r);

  std::vector<Particle> particles_;
  std::vector<Vertex> verts_;
  std::vector<int> indices_;
  std::mt19937 rng_{0x5eed};
  float time_ = 0;
  float emitCarry_ = 0;
  size_t nextBurst_ = 0;
  bool playing_ = false, emitting_ = false;
};

void RegisterParticleSystem();

}  // namespace bt
