/*
 * Carries the points, offset first, into the body's frame, welds them and emits one edge or one
 * chain; with fewer than two left it warns and emits nothing.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/B2Convert.h"
#include "engine/physics/ShapeUtil.h"

namespace bt {

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  MarkDirty();
}

void EdgeCollider2D::BuildShapes(const Affine2& toBody, ShapeSink& sink) const {
  std::vector<Vec2> pts;
  pts.reserve(points_.size());
  for (Vec2 p : points_) pts.push_back(toBody.Apply(p + Offset()));
  // Welding may leave fewer points, so the counts below go by its result.
  pts = shapes::Weld(pts, false);
  if (pts.size() < 2) {
    Log::Warning("EdgeCollider2D needs two distinct points: " + node()->Path());
    return;
  }
  if (pts.size() == 2) {
    b2EdgeShape edge;
    edge.SetTwoSided(ToB2(pts[0]), ToB2(pts[1]));
    sink.Add(edge);
    return;
  }
  std::vector<b2Vec2> v;
  v.reserve(pts.size());
  for (Vec2 p : pts) v.push_back(ToB2(p));
  // Ghost vertices continue the end segments straight on.
  b2Vec2 prev = v[0] + (v[0] - v[1]);
  // For (0,0), (1,0), (1,1) prev is (-1,0) and next is (1,2).
  b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
  b2ChainShape chain;
  chain.CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
  sink.Add(chain);
}

}  // namespace bt
