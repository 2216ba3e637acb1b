// Draws the node's MeshFilter mesh with the material's main texture, scaled
// and offset by the material (UVs beyond 0..1 repeat), tinted by its colour.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace bt {

class MeshRenderer : public Renderer {
 public:
  /// Used when the material has no main texture; null with no material texture = vertex colours only.
  std::shared_ptr<Texture> texture;
  void Draw(DrawContext& ctx) override;

 private:
  std::vector<Vertex> verts_;  // reused every frame
};

}  // namespace bt
