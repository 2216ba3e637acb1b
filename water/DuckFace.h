// The duck's face, drawn only: it blinks every few seconds of game time and
// its pupils turn toward the water (the stream while the player pours, else
// the newest drop). It moves child sprites of "Body" and never the duck's
// own node, collider or body, so a level plays exactly as without it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

class Node;

class DuckFace : public Component {
 public:
  /// Seconds between blinks and how long the eyes stay shut.
  float blinkEvery = 3.2f;
  float blinkFor = 0.14f;
  /// How far the pupil may leave the eye's centre, world units (unscaled duck).
  float lookReach = 0.045f;

  /// True while the eyes are shut.
  bool Blinking() const { return blinking_; }
  /// The pupil's offset from the eye's centre in the duck's own frame.
  Vec2 LookOffset() const { return look_; }

  void Awake() override;
  void LateUpdate() override;

 private:
  /// Where the water the duck should look at is, if there is any.
  bool WaterTarget(Vec2& world) const;

  Node* eye_ = nullptr;
  Node* pupil_ = nullptr;
  Vec3 eyeScale_{1, 1, 1};
  Vec3 pupilHome_{0, 0, 0};
  float clock_ = 0;
  bool blinking_ = false;
  Vec2 look_{0, 0};
};

}  // namespace bt
