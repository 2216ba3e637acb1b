// Sets its canvas's scale factor so a layout made for the design resolution
// fits the screen: "ScaleWithScreenSize" blends between matching the width
// (matchWidthOrHeight 0) and the height (1) logarithmically, as phones of
// any shape expect, or, with screenMatchMode "Expand", keeps the whole design
// resolution on the screen (the canvas is at least that large both ways);
// "ConstantPixelSize" uses scaleFactor as given.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
/// How ScaleWithScreenSize meets a screen of another shape than the design.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  /// The design resolution, canvas units.
  Vec2 referenceResolution{1536, 2048};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// 0 = match the width, 1 = match the height, between = a blend (MatchWidthOrHeight only).
  float matchWidthOrHeight = 0;
  /// The factor used in ConstantPixelSize mode.
  float scaleFactor = 1;

  /// The canvas scale factor for a target of this many pixels.
  float FactorFor(float pixelWidth, float pixelHeight) const;
};

}  // namespace bt::ui
