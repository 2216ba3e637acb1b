// Drawing helpers that move a picture without touching any body: `Spin`
// turns its node (a saw blade, fan blades, a portal's swirl) at a steady
// rate, and `FitParentSprite` keeps a sliced or tiled face sprite the size of
// its parent's sprite (a wall's stone face follows the wall as it is scaled),
// and `Upright` keeps its node unturned whatever its parent does (a see-saw's
// stand stays on the ground while the plank tilts).
// Put them only on nodes without colliders.
#pragma once

#include "engine/core/Component.h"

namespace bt {

class SpriteRenderer;

class Spin : public Component {
 public:
  /// Degrees per second of game time, counter-clockwise; negative turns clockwise.
  float speed = 180;

  void Update() override;
};

class FitParentSprite : public Component {
 public:
  /// World units left free on each side (inside the parent's outline).
  float inset = 0;

  void Awake() override;
  void LateUpdate() override;

 private:
  SpriteRenderer* own_ = nullptr;
  SpriteRenderer* parent_ = nullptr;
};

class Upright : public Component {
 public:
  void LateUpdate() override;
};

/// Registers "Spin" (field "speed"), "FitParentSprite" (field "inset") and "Upright".
void RegisterDrawHelpers();

}  // namespace bt
