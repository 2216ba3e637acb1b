// An open chain of line segments in the node's frame (no area, no mass).
#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace bt {

class EdgeCollider2D : public Collider2D {
 public:
  /// At least two points, node-local units.
  const std::vector<Vec2>& Points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

 protected:
  void BuildShapes(const Affine2& toBody, ShapeSink& sink) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace bt
