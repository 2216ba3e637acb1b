// A simple polygon (convex or not) in the node's frame. Shapes with more than
// eight corners or with dents are split into convex pieces.
#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace bt {

class PolygonCollider2D : public Collider2D {
 public:
  /// Corners in order (either winding), node-local units.
  const std::vector<Vec2>& Points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

 protected:
  void BuildShapes(const Affine2& toBody, ShapeSink& sink) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace bt
