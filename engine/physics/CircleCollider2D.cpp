/*
 * Builds a single Box2D circle in the body's frame, with its centre moved by the full transform
 * and its radius stretched by the larger axis scale.
 */
#include "engine/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/B2Convert.h"

namespace bt {

void CircleCollider2D::SetRadius(float r) {
  radius_ = r;
  MarkDirty();
}

void CircleCollider2D::BuildShapes(const Affine2& toBody, ShapeSink& sink) const {
  float sx = std::sqrt(toBody.a * toBody.a + toBody.b * toBody.b);
  float sy = std::sqrt(toBody.c * toBody.c + toBody.d * toBody.d);
  // Scales of 2 and 3 turn radius 0.5 into 1.5.
  float r = std::fabs(radius_) * std::max(sx, sy);
  // Written as a negation so that a NaN radius is refused too.
  if (!(r > b2_linearSlop)) {
    Log::Warning("CircleCollider2D too small to simulate: " + node()->Path());
    return;
  }
  b2CircleShape circle;
  circle.m_p = ToB2(toBody.Apply(Offset()));
  circle.m_radius = r;
  sink.Add(circle);
}

}  // namespace bt
