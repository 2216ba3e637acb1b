// An orthographic camera: the node's position is the centre of the view,
// orthographicSize is half the view's height in world units, the width
// follows the target's aspect. Draws the renderers on the layers of its
// culling mask into the screen, or into targetTexture when one is set.
// Several cameras draw in order of depth (lowest first), so the UI camera,
// with the highest depth and clearFlags Depth, lands on top.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTexture.h"

namespace bt {

enum class CameraClearFlags {
  SolidColor,  ///< fill with backgroundColor first
  Depth,       ///< draw over what earlier cameras drew
  Nothing,     ///< same as Depth (there is no depth buffer)
};

class Camera : public Component {
 public:
  /// Half the view's height, in world units.
  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  /// Layers (bit per node layer) this camera draws.
  uint32_t cullingMask = Layers::kAll;
  /// Drawing order among cameras; higher draws later (on top).
  float depth = 0;
  /// Draw here instead of the screen when set.
  std::shared_ptr<RenderTexture> targetTexture;

  /// The first active camera tagged "MainCamera", else null.
  static Camera* main();
  /// Every active, enabled camera, in drawing order.
  static std::vector<Camera*> allCameras();

  /// Size of what the camera draws into, in pixels.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

  /// World → screen pixels (origin bottom-left); z = distance in front of the camera (world z − camera z).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// Screen pixels plus a depth in front of the camera → world; z = camera z + depth.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// World → viewport (0..1 across the view, origin bottom-left).
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  /// World → target pixels with the origin at the top-left (what drawing uses).
  Affine2 WorldToPixelMatrix() const;
  /// The world rectangle the camera sees (without rotation).
  Vec2 ViewSize() const { return {orthographicSize * 2 * aspect(), orthographicSize * 2}; }

  /// Draws this camera now, into its target texture or the screen buffer.
  void Render();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace bt
