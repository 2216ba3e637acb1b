/*
 * Works out the rectangle a sprite covers around its pivot and passes sprite, transform and tint
 * to the draw context in the chosen mode.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Node.h"

namespace bt {

Vec2 SpriteRenderer::DrawnSize() const {
  if (drawMode != SpriteDrawMode::Simple) return size;
  return sprite ? sprite->Size() : Vec2{};
}

Rect SpriteRenderer::LocalBounds() const {
  Vec2 s = DrawnSize();
  Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
  // Puts the pivot at the origin: size 2 by 4 with pivot (0.5, 0) spans x from -1 to 1 and y from
  // 0 to 4.
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void SpriteRenderer::Draw(DrawContext& ctx) {
  if (!sprite || !sprite->texture) return;
  Affine2 model = node()->WorldMatrix();
  // Flipping mirrors about the pivot, which sits at the node's origin.
  if (flipX || flipY) model = model * Affine2{flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, 0, 0};
  Color tint = color;
  // The material's colour multiplies a local copy, so the color field stays unchanged.
  if (auto& m = sharedMaterial()) tint = {tint.r * m->color.r, tint.g * m->color.g, tint.b * m->color.b, tint.a * m->color.a};
  switch (drawMode) {
    case SpriteDrawMode::Simple:
      ctx.DrawSprite(*sprite, model, tint);
      break;
    case SpriteDrawMode::Sliced:
      ctx.DrawSliced(*sprite, model, LocalBounds(), tint);
      break;
    case SpriteDrawMode::Tiled:
      ctx.DrawTiled(*sprite, model, LocalBounds(), tint);
      break;
  }
}

}  // namespace bt
