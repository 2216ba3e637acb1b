// A UI picture straight from a texture (thumbnails, render-texture
// previews), showing the uvRect region of it over the whole rect.
#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace bt::ui {

class RawImage : public Graphic {
 public:
  /// Null draws a flat colour.
  std::shared_ptr<Texture> texture;
  /// The region of the texture shown, 0..1 from its lower-left corner.
  Rect uvRect{0, 0, 1, 1};

  void DrawGraphic(DrawContext& ctx, float groupAlpha) override;
};

}  // namespace bt::ui
