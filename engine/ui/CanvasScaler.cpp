/*
 * Turns a target size in pixels into a canvas scale factor, falling back to 1 for unusable sizes.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace bt::ui {

float CanvasScaler::FactorFor(float pixelWidth, float pixelHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return 1;
  if (screenMatchMode == ScreenMatchMode::Expand)
    return std::min(pixelWidth / referenceResolution.x, pixelHeight / referenceResolution.y);
  // Blending in log space makes a 2x-wider and a 2x-taller screen symmetric.
  float lw = std::log2(pixelWidth / referenceResolution.x);
  float lh = std::log2(pixelHeight / referenceResolution.y);
  float t = Mathf::Clamp01(matchWidthOrHeight);
  // Reference 1000x1000, target 2000x500 and t 0.5 give lw 1, lh -1, a blend of 0 and so a factor
  // of 1.
  return std::pow(2.0f, lw + (lh - lw) * t);
}

}  // namespace bt::ui
