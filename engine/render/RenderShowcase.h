// The engine's own test scene: one of everything the drawing layer offers
// (gradient background, sliced and tiled sprites, vector shapes, a water
// mesh, a textured rope line, Chinese and Latin text, a particle splash),
// with probes that say which colour must show where. `brimtide --showcase
// --headless --screenshot out.png` draws it; the render tests check its pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace bt {

class Camera;

struct ColorProbe {
  std::string what;
  Vec2 world;      // where to look
  Color expected;  // what must be there
  int tolerance;   // per channel, 0..255
};

struct RenderShowcase {
  Camera* camera = nullptr;
  std::vector<ColorProbe> probes;
  /// World rectangles holding the Chinese and the Latin text.
  Rect chineseText, latinText;
};

/// Builds the scene under a new root node "RenderShowcase" (register the
/// render components first). Deterministic: the splash has a fixed seed.
RenderShowcase BuildRenderShowcase();

}  // namespace bt
