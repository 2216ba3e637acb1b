/*
 * Draws a sprite, or a plain coloured quad without a texture, into the node's laid-out rect.
 * DrawGraphic drops empty rects and transparent colours, then picks a path by image type. Sliced
 * and tiled images go through a cached sprite copy rescaled to canvas units, while filled ones cut
 * the rect and its UVs together or build a triangle fan.
 */
#include "engine/ui/Image.h"

#include <array>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace bt::ui {

namespace {
constexpr float kReferencePixelsPerUnit = 100;
}

// Dereferences sprite, so it must be set; DrawGraphic calls this only after its null check.
const Sprite& Image::UiSprite() {
  // A copy with canvas-unit scaling, refreshed only when the sprite changes.
  if (uiSource_ != sprite || uiMultiplier_ != pixelsPerUnitMultiplier) {
    uiSource_ = sprite;
    uiMultiplier_ = pixelsPerUnitMultiplier;
    uiSprite_ = *sprite;
    // A zero or negative multiplier counts as 1, which keeps the scale from becoming zero or
    // negative. With 200 pixels per unit and a multiplier of 2, the copy gets 200 / 100 * 2 = 4.
    float m = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    uiSprite_.pixelsPerUnit = sprite->pixelsPerUnit / kReferencePixelsPerUnit * m;
  }
  return uiSprite_;
}

void Image::DrawGraphic(DrawContext& ctx, float groupAlpha) {
  Rect r = rectTransform()->LaidOutRect();
  if (r.width <= 0 || r.height <= 0) return;
  Color c = DrawColor(groupAlpha);
  if (c.a <= 0) return;
  const Affine2& model = node()->WorldMatrix();
  if (!sprite || !sprite->texture) {
    // A fill without a texture still has to show its partial amount, so it can't use the full quad
    // below.
    if (type == ImageType::Filled) return DrawFilled(ctx, model, r, c);
    ctx.DrawQuad(nullptr, model, r, c);
    return;
  }
  switch (type) {
    case ImageType::Simple: {
      if (preserveAspect && sprite->rect.width > 0 && sprite->rect.height > 0) {
        float aspect = sprite->rect.width / sprite->rect.height;
        // The rect is wider than the sprite, so height limits the size and the spare width is
        // split evenly. A square sprite in a 200 x 100 rect becomes 100 wide, shifted right by 50.
        if (r.width / r.height > aspect) {
          float w = r.height * aspect;
          r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
          float h = r.width / aspect;
          r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
      }
      ctx.DrawQuad(sprite->texture.get(), model, r, c, sprite->UvRect());
      break;
    }
    case ImageType::Sliced:
      ctx.DrawSliced(UiSprite(), model, r, c);
      break;
    case ImageType::Tiled:
      ctx.DrawTiled(UiSprite(), model, r, c);
      break;
    case ImageType::Filled:
      DrawFilled(ctx, model, r, c);
      break;
  }
}

void Image::DrawFilled(DrawContext& ctx, const Affine2& model, Rect r, Color c) {
  float f = Mathf::Clamp01(fillAmount);
  if (f <= 0) return;
  if (fillMethod == FillMethod::Radial360) return DrawRadial(ctx, model, r, c);
  Rect uv = sprite && sprite->texture ? sprite->UvRect() : Rect{0, 0, 1, 1};
  Rect part = r, partUv = uv;
  if (fillMethod == FillMethod::Horizontal) {
    part.width = r.width * f;
    partUv.width = uv.width * f;
    // Origin 1 fills from the far edge, moving rect and UVs alike so the picture is cropped, not
    // squeezed. At width 200 and fill 0.25, the part is 50 wide and starts 150 in.
    if (fillOrigin == 1) {
      part.x = r.xMax() - part.width;
      partUv.x = uv.xMax() - partUv.width;
    }
  } else {
    part.height = r.height * f;
    partUv.height = uv.height * f;
    if (fillOrigin == 1) {
      part.y = r.yMax() - part.height;
      partUv.y = uv.yMax() - partUv.height;
    }
  }
  ctx.DrawQuad(sprite ? sprite->texture.get() : nullptr, model, part, c, partUv);
}

void Image::DrawRadial(DrawContext& ctx, const Affine2& model, Rect r, Color c) {
  // A fan from the centre, swept from the origin side by fillAmount of a turn.
  constexpr int kSegments = 48;
  std::array<Vertex, kSegments + 2> v;
  std::array<int, kSegments * 3> idx;
  Rect uv = sprite && sprite->texture ? sprite->UvRect() : Rect{0, 0, 1, 1};
  auto at = [&](Vec2 local) {
    Vec2 t{(local.x - r.x) / r.width, (local.y - r.y) / r.height};
    return Vertex{local, c, {uv.x + t.x * uv.width, uv.y + t.y * uv.height}};
  };
  Vec2 centre = r.center();
  // Each origin step turns the start by 90 degrees: 0 gives -90, 1 gives 0, 2 gives 90 and 3 gives
  // 180.
  float start = (-90.0f + 90.0f * static_cast<float>(fillOrigin % 4)) * kDeg2Rad;  // 0 = bottom
  float sweep = Mathf::Clamp01(fillAmount) * 2 * kPi * (fillClockwise ? -1.0f : 1.0f);
  // Segments scale with the fill: 0.25 gives 12, using 14 vertices and 36 indices. The clamp caps
  // this at 48, which exactly fits both arrays.
  int segs = std::max(1, static_cast<int>(std::ceil(kSegments * Mathf::Clamp01(fillAmount))));
  v[0] = at(centre);
  for (int i = 0; i <= segs; ++i) {
    float a = start + sweep * static_cast<float>(i) / static_cast<float>(segs);
    // Project the ray onto the rect's border so the fill covers the corners.
    Vec2 d{std::cos(a), std::sin(a)};
    // Distance along the ray to a vertical edge; the huge value stands in when the ray is nearly
    // parallel to it, avoiding a division by zero. The smaller of sx and sy is the border hit
    // first.
    float sx = std::fabs(d.x) > 1e-6f ? (r.width * 0.5f) / std::fabs(d.x) : 1e9f;
    float sy = std::fabs(d.y) > 1e-6f ? (r.height * 0.5f) / std::fabs(d.y) : 1e9f;
    v[i + 1] = at(centre + d * std::min(sx, sy));
  }
  for (int i = 0; i < segs; ++i) {
    idx[i * 3] = 0;
    idx[i * 3 + 1] = i + 1;
    idx[i * 3 + 2] = i + 2;
  }
  ctx.DrawGeometry(sprite ? sprite->texture.get() : nullptr, model, std::span<const Vertex>(v.data(), segs + 2),
                   std::span<const int>(idx.data(), segs * 3));
}

}  // namespace bt::ui
