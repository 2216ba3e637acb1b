// The drawing API: everything on screen and in render textures is drawn
// through it, by renderers (sprites, lines, meshes, text, particles) and by
// the UI toolkit. Positions are given in world units in the local space of a
// `model` matrix (usually a node's WorldMatrix()); the context maps them
// through the camera into target pixels. Colours multiply texture colours.
// Texture coordinates run 0..1 from the texture's lower-left corner; values
// beyond that range repeat the texture (the geometry is cut per repeat, since
// SDL_RenderGeometry only takes coordinates inside 0..1).
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextStyle.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Vertex;

namespace bt {

/// One corner of drawn geometry.
struct Vertex {
  Vec2 position;
  Color color = Color::White();
  Vec2 uv;
};

class DrawContext {
 public:
  DrawContext();
  ~DrawContext();

  /// Starts drawing into the renderer's current target of the given pixel size.
  void Begin(SDL_Renderer* renderer, int targetWidth, int targetHeight, const Affine2& worldToPixel);
  SDL_Renderer* renderer() const { return renderer_; }
  int targetWidth() const { return width_; }
  int targetHeight() const { return height_; }
  /// World → target pixels (origin top-left, y down).
  const Affine2& WorldToPixel() const { return view_; }
  /// Target pixels per world unit (of the view's scale).
  float PixelsPerUnit() const;

  /// A textured rectangle (`rect` in model space) showing the `uv` region of
  /// the texture. A null texture fills with `tint`.
  void DrawQuad(Texture* texture, const Affine2& model, Rect rect, Color tint, Rect uv = {0, 0, 1, 1});
  /// The sprite at its natural size around its pivot.
  void DrawSprite(const Sprite& sprite, const Affine2& model, Color tint);
  /// 9-slice: the sprite's border stays at its natural size (shrunk only when
  /// `rect` is smaller than the two borders), edges stretch, centre fills.
  void DrawSliced(const Sprite& sprite, const Affine2& model, Rect rect, Color tint);
  /// The sprite repeated at its natural size from the rect's lower-left
  /// corner; the last row and column are cut to fit.
  void DrawTiled(const Sprite& sprite, const Affine2& model, Rect rect, Color tint);
  /// Triangles (three indices each) with per-vertex colours and UVs; UVs
  /// outside 0..1 repeat the texture. A null texture draws vertex colours.
  void DrawGeometry(Texture* texture, const Affine2& model, std::span<const Vertex> vertices,
                    std::span<const int> indices, Color tint = Color::White());
  /// Text laid out in `box` (model space) by `style`. A box of width 0 has no
  /// wrap width and aligns around its x. Returns the laid-out size in world units.
  Vec2 DrawText(std::string_view utf8, const TextStyle& style, const Affine2& model, Rect box, Color color);
  /// The size DrawText would take, in world units; `modelScale` is the scale
  /// of the model matrix it will be drawn with (text is rasterised per pixel size).
  Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float boxWidth, float modelScale = 1);

  /// Restricts drawing to a world-space rectangle (scroll views); nullopt lifts it.
  void SetClipRect(std::optional<Rect> worldRect);

  /// Quads that land unrotated and unmirrored on whole texture pixels are
  /// drawn as rectangle copies, which SDL's software renderer blits instead
  /// of rasterising two triangles. On by default; off to measure the difference.
  void SetRectFastPath(bool on) { rectFastPath_ = on; }
  bool RectFastPath() const { return rectFastPath_; }

 private:
  friend class TextDrawer;
  void FlushTriangles(SDL_Texture* tex, const Texture* texture);
  void SubmitSoftware(SDL_Texture* tex, const Texture& texture);
  void EmitTriangleWrapped(const Vertex& a, const Vertex& b, const Vertex& c, bool wrap);
  void PushVertex(Vec2 pixel, Color color, Vec2 uv);
  bool TryRectCopy(SDL_Texture* tex, const Texture& texture, const Affine2& model, Rect rect, Color tint, Rect uv,
                   bool checkOnly = false);

  SDL_Renderer* renderer_ = nullptr;
  int width_ = 0, height_ = 0;
  Affine2 view_{};
  Affine2 mvp_{};
  // Reused between draws: no allocation per frame. SDL_Vertex is complete only
  // in the .cpp, which is why the constructor and destructor are defined there.
  std::vector<SDL_Vertex> out_;
  std::vector<Vertex> scratch_;
  std::vector<int> scratchIdx_;
  std::vector<int> pending_;  // triangles for SDL with indices of their own
  bool rectFastPath_ = true;
  bool software_ = false;  // SDL's software renderer: scaled copies go through ScaledCopies
};

}  // namespace bt
