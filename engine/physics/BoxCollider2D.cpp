/*
 * Turns a size and offset into four corners, carries them into the body's frame so the node's
 * scale and rotation end up in the polygon, and hands that to the sink.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/ShapeUtil.h"

namespace bt {

void BoxCollider2D::SetSize(Vec2 s) {
  size_ = s;
  MarkDirty();
}

void BoxCollider2D::BuildShapes(const Affine2& toBody, ShapeSink& sink) const {
  // Half extents: size {4, 2} gives corners at the offset plus or minus {2, 1}.
  Vec2 h = size_ * 0.5f;
  Vec2 o = Offset();
  std::vector<Vec2> corners{toBody.Apply(o + Vec2{-h.x, -h.y}), toBody.Apply(o + Vec2{h.x, -h.y}),
                            toBody.Apply(o + Vec2{h.x, h.y}), toBody.Apply(o + Vec2{-h.x, h.y})};
  b2PolygonShape poly;
  if (shapes::MakePolygon(corners, poly))
    sink.Add(poly);
  else
    Log::Warning("BoxCollider2D too small to simulate: " + node()->Path());
}

}  // namespace bt
