// Makes dynamic bodies float in the trigger collider on the same node: each
// body gets an upward force of density x submerged area x gravity at the
// centroid of its submerged part, plus drag and flow in proportion to how
// deep it is in.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/ContactListener.h"

namespace bt {

class BuoyancyEffector2D : public Component, public ContactListener {
 public:
  /// Height of the surface in the node's local frame.
  float surfaceLevel = 0;
  /// Fluid density, kg per unit^2.
  float density = 2;
  /// Linear damping per second for a fully submerged body.
  float linearDrag = 1;
  /// Angular damping per second for a fully submerged body.
  float angularDrag = 1;
  /// Direction of the flow, degrees from world x.
  float flowAngle = 0;
  /// Flow force in newtons on a fully submerged body.
  float flowMagnitude = 0;

  /// World height of the surface.
  float SurfaceWorldY() const;
  /// Colliders currently inside.
  size_t InsideCount() const { return inside_.size(); }

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;

 private:
  std::vector<WeakRef<Collider2D>> inside_;
};

}  // namespace bt
