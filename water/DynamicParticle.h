// One water disc: sets its look and gravity by state and hands itself back
// to the emitter as soon as it leaves the visible area (the screen widened
// by one unit). Tagged "DynamicParticle", which is how other objects know water.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

class CircleCollider2D;
class Rigidbody2D;
class SpriteRenderer;

class DynamicParticle : public Component {
 public:
  enum class STATES : int32_t { WATER = 0, GAS = 1, LAVA = 2, NONE = 3 };

  STATES currentState = STATES::NONE;
  /// The visible sprite, tinted by state.
  SpriteRenderer* particleImage = nullptr;
  Color waterColor{0.30f, 0.65f, 1.0f, 1};
  Color gasColor{0.85f, 0.90f, 0.95f, 0.6f};
  Color lavaColor{1.0f, 0.35f, 0.10f, 1};
  /// Game time at which the current state was entered, seconds.
  float startTime = 0;
  Node* mTrans = nullptr;
  Rigidbody2D* rig = nullptr;
  /// The disc's collider (the emitter varies its radius per emission).
  CircleCollider2D* col = nullptr;
  /// The template's physics layer, which WATER and LAVA return to after GAS.
  int liquidLayer = 0;

  /// Switches the state; the same state again does nothing.
  void SetState(STATES newState);
  /// Inside the widened screen rectangle (strictly).
  bool IsVisual() const;

  void Awake() override;
  void Update() override;
  /// Leaves the emitter's lists, so a particle destroyed on its own (state
  /// NONE) is never handed out again.
  void OnDestroy() override;
};

}  // namespace bt
