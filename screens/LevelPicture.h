// The finished level as the player last saw it, behind the result windows:
// the main camera is drawn once into a screen-sized picture as the level
// ends, before its stage is destroyed, and a window's "LevelPicture" node
// (a RawImage under the window's dimming mask) shows it over the whole
// screen. The level's tutorial boards are left out of the picture (they
// taught what the player has just done, and would peek out above the
// window's card), and where the Duck and its tub were is remembered so the
// card can leave them in view (CardPlacement).
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace bt {

class RenderTexture;

class LevelPicture {
 public:
  /// Draws the main camera (the level without its tutorial boards and
  /// without the windows) into the picture; nothing without a main camera.
  static void Capture();
  /// The picture of the level that ended last; null when none was taken on
  /// this drawing device.
  static std::shared_ptr<RenderTexture> Last();
  /// What the Duck and the tub covered on the screen in that picture
  /// (pixels, origin bottom-left); none without a picture or without them.
  static std::optional<Rect> Focus();
  /// Forgets the picture (a window opened later shows the plain dimmed screen).
  static void Clear();
};

/// On a window's "LevelPicture" node: shows the last picture on its RawImage
/// over the whole screen (the window itself may stop at the ad banner), or
/// hides the node when there is none.
class LevelPictureBehind : public Component {
 public:
  void Awake() override;
  void LateUpdate() override;

 private:
  void CoverScreen();
};

}  // namespace bt
