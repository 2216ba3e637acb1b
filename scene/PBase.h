// Base of the scene controllers (the game's and the editor's): fits the main
// camera to the design resolution and publishes the corners of the visible
// area, widened by one unit, that decide when water and the duck have left
// the play area.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

class PBase : public Component {
 public:
  /// Bottom-left corner of the screen in the world, moved by (-1, -1, 0).
  static Vec3 ScreenLeftDown;
  /// Top-right corner of the screen in the world, moved by (+1, +1, 0).
  static Vec3 ScreenRightUp;

  /// Depth in front of the camera at which the corners are taken.
  static constexpr float kCornerDepth = -10;

  /// Strictly inside the widened screen rectangle: a point on the border is outside.
  static bool IsInsideScreen(Vec3 world) {
    return ScreenLeftDown.x < world.x && world.x < ScreenRightUp.x && ScreenLeftDown.y < world.y &&
           world.y < ScreenRightUp.y;
  }
  /// The corners of the design view (camera size CameraAdjust at the design aspect,
  /// centred on the origin), used until a controller has fitted a camera.
  static void ResetCorners();

  /// Camera size = max(CameraAdjust, design aspect / screen aspect * CameraAdjust),
  /// so the design width always fits; then the corners are recomputed.
  static void MainCameraAdjust();

  /// Puts a "MetaballPlane" renderer on the "Water" sorting layer, then fits the camera.
  void Awake() override;
};

}  // namespace bt
