// Lays text out and draws it through a DrawContext. Text is rasterised at
// the pixel size it covers on the target (so it is sharp at any zoom), one
// texture per run of one colour, and the laid-out result is cached by text,
// size and wrap width: a label that does not change is not re-rendered.
#pragma once

#include <string_view>

#include "engine/render/DrawContext.h"

namespace bt {

class TextDrawer {
 public:
  static Vec2 Draw(DrawContext& ctx, std::string_view utf8, const TextStyle& style, const Affine2& model, Rect box,
                   Color color);
  static Vec2 Measure(DrawContext& ctx, std::string_view utf8, const TextStyle& style, float boxWidth, float modelScale = 1);
  /// Number of cached layouts (for tests of the cache).
  static size_t CacheSize();
  static void ClearCache();
};

}  // namespace bt
