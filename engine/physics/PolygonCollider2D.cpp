/*
 * Keeps a polygon's corners and, when shapes are built, moves them into the body's frame, splits
 * them into convex pieces and hands the usable ones to the sink.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/ShapeUtil.h"

namespace bt {

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  MarkDirty();
}

void PolygonCollider2D::BuildShapes(const Affine2& toBody, ShapeSink& sink) const {
  std::vector<Vec2> pts;
  pts.reserve(points_.size());
  for (Vec2 p : points_) pts.push_back(toBody.Apply(p + Offset()));
  int made = 0;
  for (auto& piece : shapes::ConvexPieces(std::move(pts))) {
    b2PolygonShape poly;
    // A degenerate piece is skipped, so the remaining pieces still collide.
    if (!shapes::MakePolygon(piece, poly)) continue;
    sink.Add(poly);
    ++made;
  }
  if (made == 0) Log::Warning("PolygonCollider2D has no usable shape: " + node()->Path());
}

}  // namespace bt
