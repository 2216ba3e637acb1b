#include "engine/render/BakedLayer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Template.h"

namespace bt {

namespace {
bool SameView(const Affine2& x, const Affine2& y) {
  return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

// The picture as a texture the drawing context can copy, marked opaque when
// every pixel came out opaque.
class BakedPicture : public RenderTexture {
 public:
  using RenderTexture::RenderTexture;
  void MarkOpaque(bool opaque) { SetOpaque(opaque); }
};
}  // namespace

BakedLayer::BakedLayer() : bakeCtx_(std::make_unique<DrawContext>()) { sortingLayerName = "Background"; }
BakedLayer::~BakedLayer() = default;

void BakedLayer::Start() { Adopt(); }

void BakedLayer::OnDestroy() {
  for (Renderer* r : layers_) r->SetEnabled(true);
  layers_.clear();
}

// Takes over every renderer below the node, in the order a camera would draw
// them, and turns them off so cameras draw only this one.
void BakedLayer::Adopt() {
  if (adopted_) return;
  adopted_ = true;
  struct Item {
    Renderer* r;
    int layer, order;
    float z;
    size_t seq;
  };
  std::vector<Item> items;
  for (Renderer* r : node()->GetComponentsInChildren<Renderer>()) {
    if (r == this || !r->Enabled()) continue;
    items.push_back({r, r->SortingLayerIndex(), r->sortingOrder, r->node()->Position().z, items.size()});
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.z > b.z;
  });
  for (const Item& it : items) {
    layers_.push_back(it.r);
    it.r->SetEnabled(false);
  }
  if (!layers_.empty()) {
    sortingLayerName = layers_.front()->sortingLayerName;
    sortingOrder = layers_.front()->sortingOrder;
  }
}

BakedLayer::Key BakedLayer::KeyFor(const DrawContext& ctx) const {
  Key k;
  k.view = ctx.WorldToPixel();
  k.width = ctx.targetWidth();
  k.height = ctx.targetHeight();
  k.placement = node()->PlacementStamp();
  for (Renderer* r : layers_) k.placement += r->node()->PlacementStamp();
  k.device = RenderDevice::Generation();
  return k;
}

void BakedLayer::DrawLayers(DrawContext& ctx) {
  for (Renderer* r : layers_)
    if (r->node()->ActiveInHierarchy()) r->Draw(ctx);
}

void BakedLayer::Bake(DrawContext& ctx, const Key& key) {
  key_ = key;
  baked_ = true;
  covers_ = false;
  ++bakes_;
  SDL_Renderer* sdl = ctx.renderer();
  if (!picture_) picture_ = std::make_shared<BakedPicture>(key.width, key.height, "baked " + node()->name);
  picture_->Resize(key.width, key.height);
  SDL_Texture* t = picture_->Handle();
  if (!sdl || !t) return;
  SDL_Texture* previous = SDL_GetRenderTarget(sdl);
  if (SDL_SetRenderTarget(sdl, t) != 0) return;
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
  SDL_RenderClear(sdl);
  bakeCtx_->Begin(sdl, key.width, key.height, key.view);
  DrawLayers(*bakeCtx_);
  SDL_RenderFlush(sdl);
  SDL_SetRenderTarget(sdl, previous);
  // Only a picture with no see-through pixel stands for the layers drawn
  // over whatever the camera cleared to; read once per bake, never per frame.
  // Blending rounds the alpha of covered pixels a step or two below full, the
  // same way on the screen, so those count as covered.
  auto pixels = picture_->ReadPixels();
  if (!pixels) return;
  covers_ = true;
  const uint8_t* p = pixels->data();
  for (size_t i = 3, n = static_cast<size_t>(pixels->pitch()) * pixels->height(); i < n && covers_; i += 4)
    covers_ = p[i] >= 250;
  static_cast<BakedPicture&>(*picture_).MarkOpaque(covers_);
}

void BakedLayer::Draw(DrawContext& ctx) {
  if (!adopted_) return;  // the layers still draw themselves this frame
  // Only the screen's frames are worth a picture; a thumbnail or a preview
  // drawn into a texture of its own size gets the layers themselves, so it
  // never costs the screen's picture a redraw.
  if (ctx.targetWidth() != Screen::width() || ctx.targetHeight() != Screen::height()) {
    DrawLayers(ctx);
    return;
  }
  const Key key = KeyFor(ctx);
  const bool fresh = baked_ && SameView(key.view, key_.view) && key.width == key_.width &&
                     key.height == key_.height && key.placement == key_.placement && key.device == key_.device;
  if (!fresh) Bake(ctx, key);
  if (!covers_) {
    DrawLayers(ctx);
    return;
  }
  // One copy of the picture, pixel for pixel onto the target: a model that
  // maps its rect straight to target pixels (y up from the bottom edge).
  const float h = static_cast<float>(key.height);
  const Affine2 toPixels{1, 0, 0, -1, 0, h};
  ctx.DrawQuad(picture_.get(), key.view.Inverse() * toPixels,
               {0, 0, static_cast<float>(key.width), h}, Color::White());
}

void RegisterBakedLayer() {
  ComponentRegistry::RegisterType<BakedLayer>("BakedLayer", [](BakedLayer&, const Json&, TemplateContext&) {});
}

}  // namespace bt
