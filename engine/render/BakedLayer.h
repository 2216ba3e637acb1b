// Draws the renderers under its node once into a picture the size of the
// screen and copies that picture each frame instead of drawing them again
// (other targets, thumbnails and previews, get the layers drawn as they are).
// For still scenery that fills the view: a dozen screen-sized layers cost
// one opaque copy. The picture is drawn again only when the target's size,
// the camera's view or a baked node's placement changes, or the drawing
// device is replaced. When the baked picture does not cover the whole view
// (a landscape window wider than the scenery), the layers are drawn one by one
// as before, so the picture is the same either way. The layers keep their
// places relative to each other; other renderers sort against the baked
// layer's own sorting layer and order (those of its lowest layer).
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace bt {

class RenderTexture;

class BakedLayer : public Renderer {
 public:
  BakedLayer();
  ~BakedLayer() override;

  void Start() override;
  void OnDestroy() override;
  void Draw(DrawContext& ctx) override;

  /// The layers change (a new sprite, a new colour): bake again on the next draw.
  void Invalidate() { baked_ = false; }
  /// Times the picture was drawn afresh (for tests and statistics).
  int Bakes() const { return bakes_; }
  /// The last baked picture covered the view, so frames copy it.
  bool Copying() const { return baked_ && covers_; }
  /// Renderers taken over, in drawing order.
  const std::vector<Renderer*>& Layers() const { return layers_; }

 private:
  struct Key {
    Affine2 view;
    int width = 0, height = 0;
    uint64_t placement = 0;
    uint64_t device = 0;
    bool operator==(const Key&) const = default;
  };
  void Adopt();
  Key KeyFor(const DrawContext& ctx) const;
  void Bake(DrawContext& ctx, const Key& key);
  void DrawLayers(DrawContext& ctx);

  std::vector<Renderer*> layers_;
  std::shared_ptr<RenderTexture> picture_;
  std::unique_ptr<DrawContext> bakeCtx_;
  Key key_;
  bool adopted_ = false;
  bool baked_ = false;
  bool covers_ = false;
  int bakes_ = 0;
};

/// Registers "BakedLayer" (no fields).
void RegisterBakedLayer();

}  // namespace bt
