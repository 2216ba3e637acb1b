// A region of a texture with the facts needed to place it in the world:
// its size in pixels, how many pixels make one world unit, where its pivot
// sits and how wide its unstretched 9-slice border is.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace bt {

/// An axis-aligned rectangle: x, y of its lower-left corner, then its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= xMax() && p.y <= yMax(); }
  bool operator==(const Rect&) const = default;
};

/// Widths of the four edges of a 9-slice frame, in texture pixels.
struct Border {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
  bool operator==(const Border&) const = default;
};

struct Sprite {
  std::shared_ptr<Texture> texture;
  /// Region of the texture in pixels, origin at its lower-left corner.
  Rect rect;
  /// Pivot as a fraction of the rect (0.5, 0.5 = centre): the node's origin.
  Vec2 pivot{0.5f, 0.5f};
  /// Texture pixels per world unit.
  float pixelsPerUnit = 100;
  /// 9-slice border in pixels (sliced draw mode keeps it unscaled).
  Border border;

  /// The whole texture as a sprite.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> tex, float pixelsPerUnit = 100,
                                             Border border = {});
  /// Natural size in world units.
  Vec2 Size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  /// The rect in texture coordinates (0..1, v up).
  Rect UvRect() const;
};

}  // namespace bt
