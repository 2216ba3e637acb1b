// Geometry for a MeshFilter: vertex positions (local space), triangles as
// index triples, texture coordinates and colours per vertex (missing ones
// read as (0, 0) and white).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace bt {

class Mesh {
 public:
  std::string name = "Mesh";
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  std::vector<Vec2> uv;
  std::vector<Color> colors;

  /// Kept for game code written against engines that upload meshes; geometry
  /// here is read straight from the arrays every frame.
  void MarkDynamic() {}
  void RecalculateBounds() {}
  void RecalculateNormals() {}
  void RecalculateTangents() {}
  void Clear() {
    vertices.clear();
    triangles.clear();
    uv.clear();
    colors.clear();
  }
  /// True when every triangle index names a vertex.
  bool IsValid() const;
};

}  // namespace bt
