// Spins the texture of a mesh renderer: keeps an angle growing at Speed and
// hands it to the material as "_Angle" (radians) for the shader to read.
#pragma once

#include "engine/core/Component.h"

namespace bt {

class MeshRenderer;

class RotateUV : public Component {
 public:
  /// The renderer whose material is turned; the node's own when not set.
  MeshRenderer* m_Renderer = nullptr;
  /// Degrees per second.
  float Speed = 10;
  /// Current angle in degrees, 0 <= angle < 360.
  float m_Angle = 0;

  void Start() override;
  void Update() override;

  /// Registers "RotateUV" (fields "Speed", "m_Renderer": a node path) for templates.
  static void RegisterTemplateType();
};

}  // namespace bt
