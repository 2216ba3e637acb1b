// The camera that draws screen-space overlay canvases: created on demand,
// kept across scene loads, drawn after every other camera, with one world
// unit per screen pixel so overlay canvases are laid out in pixels. Its view
// lies far from the level (screen pixel p is world point kOrigin + p), so the
// world's sprites on the canvases' layer never show in it.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace bt {
class Camera;
}

namespace bt::ui {

class OverlayCamera {
 public:
  /// The overlay camera if it exists, else null.
  static Camera* Get();
  /// The overlay camera, created when missing.
  static Camera* Ensure();
  /// Fits it to the screen and makes it draw exactly the given layers.
  static void Fit(uint32_t layerMask);
  /// Drawing depth: above any camera a game sets up.
  static constexpr float kDepth = 1e9f;
  /// World point of the screen's lower-left corner for overlay canvases.
  static constexpr Vec2 kOrigin{-100000, -100000};
};

}  // namespace bt::ui
