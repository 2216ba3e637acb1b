// The duck: the object the player must bring home. Every physics step it
// counts the water particles in its "Trigger" zone and pushes itself up in
// proportion; buried in still water it rises through it. It fails the
// attempt when it leaves the visible area.
#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsTypes.h"
#include "level/objects/Primitives.h"

namespace bt {

class Collider2D;
class DuckAnimator;
class LevelStage;

class Duck : public Primitives, public ContactListener {
 public:
  /// Size of the count's result buffer, which caps the count.
  static constexpr int kMaxWaterCols = 10;

  /// Upward force per overlapping water collider, newtons.
  float waterForce = 1;
  /// Centre of mass given to the body (below the middle, so the duck floats upright).
  Vec2 centerOfMass{0, -0.5f};
  /// The duck's own body collider.
  Collider2D* selfCol = nullptr;
  /// The collider of the child "Trigger": where water is counted.
  Collider2D* triggerColler = nullptr;
  /// Counts colliders on the layer "Box", never triggers.
  ContactFilter2D filter2D;
  std::array<Collider2D*, kMaxWaterCols> waterCols{};
  /// Colliders counted in the last physics step.
  int colsCount = 0;
  DuckAnimator* animator = nullptr;
  /// The force applied in the last physics step.
  Vec2 forceVec{0, 1};

  /// Inside the widened screen rectangle (strictly).
  bool IsVisual() const;

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

 private:
  /// Gravity 1 and the body collider on (after rising through still water).
  void RestoreNormal();

  WeakRef<LevelStage> stage_;
  int successToken_ = 0;
};

}  // namespace bt
