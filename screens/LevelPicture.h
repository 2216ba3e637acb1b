// The finished level as the player last saw it, behind the result windows:
// the main camera is drawn once into a screen-sized picture as the level
// ends, before its stage is destroyed, and a window's "LevelPicture" node
// (a RawImage under the window's dimming mask) shows it.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace bt {

class RenderTexture;

class LevelPicture {
 public:
  /// Draws the main camera (the level, without the windows) into the picture;
  /// nothing without a main camera.
  static void Capture();
  /// The picture of the level that ended last; null when none was taken on
  /// this drawing device.
  static std::shared_ptr<RenderTexture> Last();
  /// Forgets the picture (a window opened later shows the plain dimmed screen).
  static void Clear();
};

/// On a window's "LevelPicture" node: shows the last picture on its RawImage
/// when it wakes, or hides the node when there is none.
class LevelPictureBehind : public Component {
 public:
  void Awake() override;
};

}  // namespace bt
