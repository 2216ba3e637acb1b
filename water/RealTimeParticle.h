// Keeps a particle effect (and the effects below it) moving in real time
// while the game clock is paused, for example behind a window transition.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace bt {

class ParticleSystem;

class RealTimeParticle : public Component {
 public:
  /// The effect on the own node.
  ParticleSystem* _particle = nullptr;

  void Awake() override;
  void Update() override;

 private:
  std::vector<ParticleSystem*> systems_;  // own and children's, found once
};

}  // namespace bt
