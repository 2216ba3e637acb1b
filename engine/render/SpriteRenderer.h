// Draws a sprite at the node: at its natural size (simple), as a 9-slice
// frame of a given size whose border stays unscaled (sliced), or repeated to
// fill a given size (tiled).
#pragma once

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace bt {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  /// Size in world units for sliced and tiled drawing (the sprite's own size when simple).
  Vec2 size{1, 1};
  /// Tint multiplied with the sprite's colours.
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  /// Size drawn: `size` when sliced or tiled, else the sprite's natural size.
  Vec2 DrawnSize() const;
  /// The local rectangle covered (before the node's scale), around the pivot.
  Rect LocalBounds() const;

  void Draw(DrawContext& ctx) override;
};

}  // namespace bt
