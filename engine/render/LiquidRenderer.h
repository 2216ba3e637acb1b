// Draws the sprites of its own sorting layer as one body of liquid instead
// of one disc each. Every sprite adds a smooth bump (radius `influence` times
// its drawn radius) to a density field sampled on a coarse pixel grid; the
// field is cut at the level where a lone sprite shows at about its drawn size, by
// marching squares with interpolated edges, into one triangle mesh. Colours
// come from the sprites' tints, weighted by each one's share of the density,
// lighter in a band along the surface and slightly translucent in the body.
// Sprites that touch merge; a row of sprites reads as one stream.
//
// The camera hands it the sprites of its layer before drawing (RenderSystem)
// and skips drawing them one by one; it draws at its own place in the order.
// The same mesh goes to the window's renderer and to the software renderer
// of headless pictures. Whole rows of deep cells are emitted as rectangles in
// the corner order SDL's software renderer fills as rectangles. Buffers grow
// to the largest frame seen and are reused: nothing is allocated per frame.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/render/Renderer.h"

namespace bt {

class SpriteRenderer;

class LiquidRenderer : public Renderer {
 public:
  LiquidRenderer() { sortingLayerName = "Water"; }

  /// Largest spacing of the density grid in target pixels; smaller when the
  /// drops are drawn small (thumbnails), so each drop spans a few cells.
  int cellPixels = 4;
  /// Reach of a drop's bump, as a multiple of its drawn radius: the larger,
  /// the farther apart two drops still join (about 1.2 x influence radii).
  float influence = 2.6f;
  /// Radius of a lone drop as a fraction of its drawn radius; a little under
  /// 1 keeps a puddle's outline near where the discs' edges were.
  float dropSize = 0.85f;
  /// Depth of the lighter band below the surface, as a share of the density
  /// between the surface and a lone drop's centre.
  float bandSpan = 0.6f;
  /// Opacity of the body relative to the drops' own tint alpha.
  float bodyAlpha = 0.8f;
  /// How far the band's colour moves from the tint towards white (0..1).
  float edgeLighten = 0.8f;

  /// Forgets the drops of the previous camera.
  void BeginFrame() { drops_.clear(); }
  /// Takes a sprite of the layer as one drop: the ellipse its drawn rectangle
  /// encloses (a stretched or turned sprite gives a long drop), and its tint.
  void AddSprite(const SpriteRenderer& sprite, const Affine2& worldToPixel);
  /// One round drop in target pixels.
  void AddDrop(Vec2 pixelCentre, float pixelRadius, Color tint);
  /// One elliptic drop: `shape` maps the unit disc (its linear part) to target pixels around the centre.
  void AddDrop(Vec2 pixelCentre, const Affine2& shape, Color tint);
  int DropCount() const { return static_cast<int>(drops_.size()); }
  /// Triangles sent by the last Draw (statistics and benchmarks).
  int LastTriangleCount() const { return lastTriangles_; }

  void Draw(DrawContext& ctx) override;

 private:
  struct Drop {
    float x, y;
    float r;               // radius of the round drop of equal area, pixels
    float ia, ib, ic, id;  // pixel offset -> unit-disc coordinates
    float ex, ey;          // half extents of the unit ellipse, pixels
    Color tint;
  };
  // One grid vertex: summed density and density-weighted tint.
  struct Sample {
    float d, r, g, b, a;
  };
  void Splat(int nx, int ny, float cell, float reach);
  void ColourSamples(int i0, int i1, int j0, int j1, int nx, float threshold);
  void March(int i0, int i1, int j0, int j1, int nx, float cell, float threshold);
  int PushVertex(float x, float y, SDL_Color c);
  void PushQuad(float x0, float y0, float x1, float y1, SDL_Color c);

  std::vector<Drop> drops_;
  std::vector<Sample> samples_;
  std::vector<SDL_Color> body_;  // colour of each grid vertex inside the surface
  std::vector<SDL_Color> edge_;  // colour of the surface next to each inside vertex
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
  int lastTriangles_ = 0;
};

void RegisterLiquidRenderer();

}  // namespace bt
