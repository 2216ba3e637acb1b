// The camera that draws screen-space overlay canvases: created on demand,
// kept across scene loads, drawn after every other camera, with one world
// unit per screen pixel so overlay canvases are laid out in pixels.
#pragma once

#include <cstdint>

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
};

}  // namespace bt::ui
