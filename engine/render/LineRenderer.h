// A strip of given width through a list of points: ropes, tracks, paths.
// The texture comes from the material (mainTexture) or "texture"; with
// textureMode Stretch it spans the whole line once, times the material's
// mainTextureScale (a scale of (n, 1) repeats it n times); with Tile it
// repeats once per width of length.
#pragma once

#include <span>
#include <vector>

#include "engine/render/Renderer.h"

namespace bt {

enum class LineTextureMode { Stretch, Tile };

class LineRenderer : public Renderer {
 public:
  /// Points in world space (useWorldSpace) or in the node's local space.
  bool useWorldSpace = true;
  /// Closes the line back to its first point.
  bool loop = false;
  float startWidth = 0.1f, endWidth = 0.1f;
  float widthMultiplier = 1;
  Color startColor = Color::White(), endColor = Color::White();
  LineTextureMode textureMode = LineTextureMode::Stretch;
  /// Used when the material has no main texture.
  std::shared_ptr<Texture> texture;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  /// Grows (new points at the origin) or shrinks the list; keeps its memory.
  void SetPositionCount(int n);
  void SetPosition(int index, Vec3 p);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::span<const Vec3> points);
  const std::vector<Vec3>& Positions() const { return positions_; }

  void Draw(DrawContext& ctx) override;

 private:
  std::vector<Vec3> positions_;
  std::vector<Vertex> verts_;  // reused every frame
  std::vector<int> indices_;
};

void RegisterLineRenderer();

}  // namespace bt
