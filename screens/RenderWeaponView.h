// Put on a UI texture image that shows an off-screen preview: owns the
// preview rig (a camera and whatever it looks at) and the render texture the
// camera draws into. When the image goes away it gives its slot back to
// RenderTexManager, destroys its rig and lets the texture go.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace bt {

class Camera;
class Node;
class RenderTexture;
namespace ui {
class RawImage;
}

class RenderWeaponView : public Component {
 public:
  /// The preview rig this view owns.
  WeakRef<Node> render;
  /// Its slot number.
  int32_t pos = 0;

  /// Makes a render texture twice the image's size in each direction (16-bit
  /// depth, 8-bit RGBA colour), makes it the rig camera's target and shows it
  /// in the image. A cameraSize of 0 or less keeps the rig camera's own size.
  void Init(Node* rig, int32_t slot, float cameraSize);

  /// The rig's camera, or null.
  Camera* RigCamera() const;
  /// The texture the preview is drawn into (null after release).
  const std::shared_ptr<RenderTexture>& Texture() const { return texture_; }

  void OnDestroy() override;

 private:
  std::shared_ptr<RenderTexture> texture_;
  WeakRef<ui::RawImage> image_;
};

}  // namespace bt
