// Blows along its own up direction: every physics step it sweeps a thin box
// from its base through the wind region and pushes every body found there
// with an acceleration running linearly from MaxForce at the fan to MinForce
// at the far end (docs/mechanisms.md, "Fan").
#pragma once

#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "level/objects/Primitives.h"

namespace bt {

class LineRenderer;
class ParticleSystem;

class Fan : public Primitives {
 public:
  /// Resource path of the editor's outline of the region.
  static constexpr const char* kLinePath = "Prefabs/Line_fan";
  /// Thickness of the swept box along the blow direction, world units.
  static constexpr float kSweepThickness = 0.1f;

  /// Length of the wind region along the fan's up direction, world units.
  float height = 10;
  /// Width of the drawn outline, world units; the swept box is half as wide.
  float width = 3;
  /// Acceleration at the fan's base, units/s^2 (force per unit of mass).
  float MaxForce = 20;
  /// Acceleration at the far end of the region, units/s^2.
  float MinForce = 20;
  /// Child "region".
  Node* regionTrans = nullptr;
  /// The fan blows only while set; a slept (editor) fan never blows.
  bool isWake = true;
  /// The editor outline; made on first use of Line().
  LineRenderer* _line = nullptr;
  /// The visible air stream: the first particle system below the node.
  ParticleSystem* particle = nullptr;
  /// Child "feng1": the wind sprite.
  Node* fengSprite = nullptr;
  /// The last sweep's hits (reused: no allocation once large enough).
  std::vector<RaycastHit2D> hit;

  /// The outline's line renderer, instantiated from "Prefabs/Line_fan" on
  /// first use; null when that template cannot be made.
  LineRenderer* Line();
  /// Stores the four tuning values (the editor's panel, then DrawRegion).
  void SetParameter(float height, float width, float MaxForce, float MinForce);
  /// The particle lifetime and wind sprite follow the region's length.
  void SetParticleRegion();
  /// The region look and the outline of the drawn region.
  void DrawRegion();
  /// Acceleration at a height y along the region (fan-local units).
  float AccelerationAt(float y) const;

  void Awake() override;
  /// Its wind region and forces, applied together on confirm.
  const PropertySheet& EditableProperties() const override;
  /// The four values, then the common keys, then the region's look.
  Result<bool> Deserialization(const bt::Json& record) override;
  std::string Serialize() override;
  /// The base placement; an asleep fan also redraws its outline.
  void SetTransform() override;
  void Sleep() override;
  void FixedUpdate() override;
};

}  // namespace bt
