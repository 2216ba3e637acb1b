/*
 * Builds a sprite covering a whole texture and converts a sprite's pixel rectangle to texture
 * coordinates.
 */
#include "engine/render/Sprite.h"

namespace bt {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> tex, float pixelsPerUnit, Border border) {
  auto s = std::make_shared<Sprite>();
  // Must read the size before the pointer is moved away below.
  if (tex) s->rect = {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
  s->texture = std::move(tex);
  // Size() divides by this, so zero or less becomes 100.
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  s->border = border;
  return s;
}

Rect Sprite::UvRect() const {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace bt
