// A circle in the node's frame; a non-uniform scale uses the larger axis.
#pragma once

#include "engine/physics/Collider2D.h"

namespace bt {

class CircleCollider2D : public Collider2D {
 public:
  /// Radius in node-local units (before the node's scale).
  float Radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  void BuildShapes(const Affine2& toBody, ShapeSink& sink) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace bt
