// A UI picture: a sprite (or a flat colour without one) filling the rect.
// Simple stretches the sprite over the rect (or fits it, with
// preserveAspect); Sliced keeps the sprite's 9-slice border at its natural
// size; Tiled repeats it; Filled shows a part of it by fillAmount.
// Sprite pixels map to canvas units through pixelsPerUnit ÷ 100 (the
// canvas's reference pixels per unit), so a 12-pixel border is 12 units.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace bt::ui {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  /// Simple images keep the sprite's aspect ratio inside the rect.
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// 0..1: how much of a Filled image shows.
  float fillAmount = 1;
  /// Horizontal: 0 from the left, 1 from the right; vertical: 0 from the bottom, 1 from the top;
  /// radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  /// Radial fills run clockwise when set.
  bool fillClockwise = true;
  /// Multiplies the sprite's size in canvas units (sliced borders, tiles).
  float pixelsPerUnitMultiplier = 1;

  void DrawGraphic(DrawContext& ctx, float groupAlpha) override;

 private:
  const Sprite& UiSprite();
  void DrawFilled(DrawContext& ctx, const Affine2& model, Rect r, Color c);
  void DrawRadial(DrawContext& ctx, const Affine2& model, Rect r, Color c);
  Sprite uiSprite_;
  std::shared_ptr<Sprite> uiSource_;
  float uiMultiplier_ = 0;
};

}  // namespace bt::ui
