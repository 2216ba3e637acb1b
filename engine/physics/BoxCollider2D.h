// An axis-aligned box in the node's frame.
#pragma once

#include "engine/physics/Collider2D.h"

namespace bt {

class BoxCollider2D : public Collider2D {
 public:
  /// Width and height in node-local units (before the node's scale).
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 s);

 protected:
  void BuildShapes(const Affine2& toBody, ShapeSink& sink) const override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace bt
