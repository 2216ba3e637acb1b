// Holds the mesh a MeshRenderer on the same node draws.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace bt {

class MeshFilter : public Component {
 public:
  /// The mesh drawn; may be shared between filters.
  std::shared_ptr<Mesh> sharedMesh;
  /// The mesh, created empty on first use.
  Mesh& mesh() {
    if (!sharedMesh) sharedMesh = std::make_shared<Mesh>();
    return *sharedMesh;
  }
};

void RegisterMeshComponents();

}  // namespace bt
