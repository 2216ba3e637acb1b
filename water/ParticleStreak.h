// Stretches a water particle's picture along its velocity, as the eye blurs
// a fast drop: the liquid layer then joins the drops of a falling stream
// into one ribbon instead of a dotted line. Sits on the particle's image
// node; reads the body on the parent. Purely visual.
#pragma once

#include "engine/core/Component.h"

namespace bt {

class Rigidbody2D;

class ParticleStreak : public Component {
 public:
  /// Seconds of travel the picture covers (its length grows by speed x this).
  float streakSeconds = 1.0f / 30.0f;
  /// Longest stretch, as a multiple of the drop's size.
  float maxStretch = 3.0f;
  /// Below this speed (units per second) the drop stays round.
  float minSpeed = 1.5f;

  void Awake() override;
  void Update() override;

 private:
  Rigidbody2D* body_ = nullptr;
  float radius_ = 0.23f;  // drawn radius in world units, from the sprite
};

}  // namespace bt
