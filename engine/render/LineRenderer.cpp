/*
 * Turns a list of points into a textured triangle strip and registers the component's JSON reader.
 * Draw first measures the whole line, because widths, colours and stretched texture coordinates
 * depend on the share of length covered at each point. It then builds a pair of vertices per point
 * and joins neighbouring pairs with two triangles. The vertex and index buffers are members,
 * cleared and refilled on each draw that gets that far.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/FieldTable.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Template.h"

namespace bt {

void LineRenderer::SetPositionCount(int n) { positions_.resize(static_cast<size_t>(std::max(0, n))); }

// Does not grow the list: the index must already exist through SetPositionCount or SetPositions,
// otherwise the call logs an error and changes nothing.
void LineRenderer::SetPosition(int index, Vec3 p) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " out of range (" +
               std::to_string(positionCount()) + " positions)");
    return;
  }
  positions_[index] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  // Out of range gives a default Vec3 without logging, unlike SetPosition.
  if (index < 0 || index >= positionCount()) return {};
  return positions_[index];
}

void LineRenderer::SetPositions(std::span<const Vec3> points) { positions_.assign(points.begin(), points.end()); }

void LineRenderer::Draw(DrawContext& ctx) {
  const size_t n = positions_.size();
  if (n < 2) return;
  // A loop visits its first point again at the end: with 4 points, count is 5 and at(4) wraps to
  // at(0). The repeat needs vertices of its own because t is 0 at the start and 1 at the end.
  const size_t count = loop ? n + 1 : n;
  auto at = [&](size_t i) { return positions_[i % n].xy(); };
  // 1. Length along the line, for widths, colours and texture coordinates.
  float total = 0;
  for (size_t i = 1; i < count; ++i) total += Vec2::Distance(at(i - 1), at(i));
  // Coinciding points have no length to divide by when t is computed below.
  if (total <= 1e-6f) return;
  const Material* m = sharedMaterial().get();
  Vec2 scale = m ? m->mainTextureScale : Vec2{1, 1};
  Vec2 offset = m ? m->mainTextureOffset : Vec2{0, 0};
  Color tint = m ? m->color : Color::White();
  Texture* tex = m && m->mainTexture ? m->mainTexture.get() : texture.get();
  // The lower limit keeps the division for tiled coordinates away from zero.
  float avgWidth = std::max(1e-4f, (startWidth + endWidth) * 0.5f * widthMultiplier);

  // 2. Two vertices per point, pushed out along the averaged normal of the
  //    segments that meet there (limited so sharp corners do not spike).
  verts_.clear();
  indices_.clear();
  float along = 0;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) along += Vec2::Distance(at(i - 1), at(i));
    Vec2 p = at(i);
    Vec2 dirIn = i > 0 ? (p - at(i - 1)).Normalized() : Vec2{};
    Vec2 dirOut = i + 1 < count ? (at(i + 1) - p).Normalized() : Vec2{};
    // Both visits to the closing point use the same two directions, so their normals agree at the
    // seam.
    if (loop && (i == 0 || i + 1 == count)) {
      dirIn = (at(0) - at(n - 1)).Normalized();
      dirOut = (at(1) - at(0)).Normalized();
    }
    Vec2 dir = (dirIn + dirOut).Normalized();
    // When the line doubles back, the two directions cancel out, so one segment's own direction is
    // used instead.
    if (dir.SqrLength() < 1e-8f) dir = dirOut.SqrLength() > 0 ? dirOut : dirIn;
    Vec2 normal{-dir.y, dir.x};
    Vec2 segNormal = dirOut.SqrLength() > 0 ? Vec2{-dirOut.y, dirOut.x} : Vec2{-dirIn.y, dirIn.x};
    // Widens the corner so the strip keeps its width along the segments. A 90 degree turn has a
    // dot product of about 0.707, giving a factor of 1.41; the 0.5 floor caps the factor at 2,
    // reached at a turn of 120 degrees.
    float miter = 1.0f / std::max(0.5f, std::fabs(Vec2::Dot(normal, segNormal)));
    float t = along / total;
    float half = Mathf::LerpUnclamped(startWidth, endWidth, t) * widthMultiplier * 0.5f * miter;
    Color c = Color::Lerp(startColor, endColor, t);
    float u = textureMode == LineTextureMode::Stretch ? t : along / avgWidth;
    u = u * scale.x + offset.x;
    verts_.push_back({p + normal * half, c, {u, scale.y + offset.y}});
    verts_.push_back({p - normal * half, c, {u, offset.y}});
    if (i > 0) {
      // b is the first vertex of this point's pair, and b - 2 that of the previous pair. For i = 1
      // the triangles are 0, 1, 3 and 0, 3, 2.
      int b = static_cast<int>(i) * 2;
      for (int q : {b - 2, b - 1, b + 1, b - 2, b + 1, b}) indices_.push_back(q);
    }
  }
  // World-space points need no node transform, so they are drawn with the default matrix.
  Affine2 model = useWorldSpace ? Affine2{} : node()->WorldMatrix();
  ctx.DrawGeometry(tex, model, verts_, indices_, tint);
}

void RegisterLineRenderer() {
  ComponentRegistry::RegisterType<LineRenderer>("LineRenderer", [](LineRenderer& r, const Json& f, TemplateContext& ctx) {
    ReadRendererFields(r, f, ctx);
    if (!ctx.Error().empty()) return;
    // A string is a texture path and an object is a sprite description, of which only the texture
    // is kept, not its region.
    if (auto it = f.find("texture"); it != f.end() && it->is_string()) {
      auto t = Texture::Load(it->get<std::string>());
      if (!t) return ctx.Fail(ctx.Source() + ": " + t.error());
      r.texture = *t;
    } else if (it != f.end() && it->is_object()) {
      auto s = ReadSprite(*it, f);
      if (!s) return ctx.Fail(ctx.Source() + ": " + s.error());
      r.texture = (*s)->texture;
    }
    static const FieldTable<LineRenderer> kFields = FieldTable<LineRenderer>("LineRenderer")
                                                        .Field("useWorldSpace", &LineRenderer::useWorldSpace, true)
                                                        .Field("loop", &LineRenderer::loop, false)
                                                        .Field("widthMultiplier", &LineRenderer::widthMultiplier, 1.0f);
    kFields.Read(r, f, ctx);
    // The shared width is the default for both ends: width 0.5 with endWidth 0 tapers from 0.5 to
    // 0. The colours below work the same way.
    float w = fields::Float(f, "width", 0.1f);
    r.startWidth = fields::Float(f, "startWidth", w);
    r.endWidth = fields::Float(f, "endWidth", w);
    Color c = fields::ColorOf(f, "color", Color::White());
    r.startColor = fields::ColorOf(f, "startColor", c);
    r.endColor = fields::ColorOf(f, "endColor", c);
    std::string mode = fields::String(f, "textureMode", "stretch");
    if (mode != "stretch" && mode != "tile") return ctx.Fail(ctx.Source() + ": textureMode must be stretch or tile");
    r.textureMode = mode == "tile" ? LineTextureMode::Tile : LineTextureMode::Stretch;
    // Without a positions array, the component's existing points are left as they are.
    if (auto it = f.find("positions"); it != f.end() && it->is_array()) {
      std::vector<Vec3> pts;
      for (auto& p : *it) pts.push_back(fields::ToVec3(p));
      r.SetPositions(pts);
    }
  });
}

}  // namespace bt
