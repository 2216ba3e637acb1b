/*
 * Draws the scene by letting each active camera collect the visible renderers from the node tree,
 * sort them and draw them through one shared DrawContext. RenderFrame orders the cameras and
 * prepares the screen, and RenderCamera does the work for one of them. The item, liquid and camera
 * lists are members that are refilled on each use, so their contents hold only for the camera or
 * frame being drawn. Headless, the screen is a render texture; with a window it is SDL's default
 * target.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LiquidRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScaledCopies.h"
#include "engine/render/SpriteRenderer.h"

namespace bt {

namespace {
Uint8 B(float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Get() { return *Engine::Get().GetOrAddSystem<RenderSystem>(); }
// Unlike Get, this creates nothing and copes with there being no engine.
RenderSystem* RenderSystem::Find() {
  Engine* e = Engine::Current();
  return e ? e->GetSystem<RenderSystem>() : nullptr;
}

// Adding a camera twice has no effect. The order of adding decides which of two cameras with equal
// depth draws first.
void RenderSystem::AddCamera(Camera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderSystem::RemoveCamera(Camera* c) { std::erase(cameras_, c); }

std::vector<Camera*> RenderSystem::SortedCameras() const {
  std::vector<Camera*> out;
  SortCameras(out);
  return out;
}

// Insertion sort by depth: stable, in place (std::stable_sort takes a
// temporary buffer from the heap), and cheap for the few cameras a scene has.
void RenderSystem::SortCameras(std::vector<Camera*>& out) const {
  out.clear();
  for (Camera* c : cameras_) {
    if (!c->IsActiveAndEnabled() || c->IsDestroyPending()) continue;
    out.push_back(c);
    // Moves the new camera forward past deeper ones: with 0 and 2 in place, a 1 swaps with the 2
    // and stops at the 0. The strict comparison keeps equal depths in the order they were added.
    for (size_t i = out.size() - 1; i > 0 && out[i]->depth < out[i - 1]->depth; --i) std::swap(out[i], out[i - 1]);
  }
}

void RenderSystem::Render() {
  if (!autoRender_) return;
  RenderFrame();
  if (present_ && RenderDevice::Current()) SDL_RenderPresent(RenderDevice::Current());
}

// Makes the screen the render target and returns false if that fails. The headless screen texture
// follows the current Screen size on every call.
bool RenderSystem::BindScreen() {
  SDL_Renderer* r = RenderDevice::Current();
  if (!r) r = RenderDevice::EnsureHeadless();
  if (!r) return false;
  if (!RenderDevice::IsHeadless()) return SDL_SetRenderTarget(r, nullptr) == 0;
  if (!screen_) screen_ = std::make_shared<RenderTexture>(Screen::width(), Screen::height(), "screen");
  screen_->Resize(Screen::width(), Screen::height());
  SDL_Texture* t = screen_->Handle();
  return t && SDL_SetRenderTarget(r, t) == 0;
}

void RenderSystem::RenderFrame() {
  ScaledCopies::Get().NextFrame();
  std::vector<Camera*>& cams = frameCameras_;
  SortCameras(cams);
  // Render textures first, so what shows them this frame shows fresh pictures.
  for (Camera* c : cams)
    if (c->targetTexture) RenderCamera(*c);
  // The void colour is laid down once, before any screen camera, so it stays visible wherever no
  // camera clears or draws.
  if (BindScreen()) {
    SDL_Renderer* r = RenderDevice::Current();
    SDL_SetRenderDrawColor(r, B(voidColor.r), B(voidColor.g), B(voidColor.b), B(voidColor.a));
    SDL_RenderClear(r);
  }
  for (Camera* c : cams)
    if (!c->targetTexture) RenderCamera(*c);
}

// Walks the tree parent first. An inactive node hides its whole subtree, but a node on a
// masked-out layer skips only its own renderers and its children are still visited. The counter is
// shared across all roots, so each item gets its own number.
void RenderSystem::Collect(Node* node, uint32_t mask, uint32_t& seq) {
  if (!node->ActiveInHierarchy() || node->IsDestroyPending()) return;
  if (mask & (1u << (node->layer & 31))) {
    for (auto& comp : node->Components()) {
      auto* r = dynamic_cast<Renderer*>(comp.get());
      if (!r || !r->Enabled() || r->IsDestroyPending()) continue;
      items_.push_back({r, r->SortingLayerIndex(), r->sortingOrder, node->Position().z, seq++});
    }
  }
  for (size_t i = 0; i < node->ChildCount(); ++i) Collect(node->GetChild(i), mask, seq);
}

void RenderSystem::RenderCamera(Camera& cam) {
  SDL_Renderer* r = RenderDevice::Current();
  if (!r) r = RenderDevice::EnsureHeadless();
  if (!r) return;
  if (cam.targetTexture) {
    SDL_Texture* t = cam.targetTexture->Handle();
    if (!t || SDL_SetRenderTarget(r, t) != 0) return;
  } else if (!BindScreen()) {
    return;
  }
  // The other flags leave the colours alone, so a later camera can draw on top of an earlier one's
  // picture.
  if (cam.clearFlags == CameraClearFlags::SolidColor) {
    const Color& c = cam.backgroundColor;
    SDL_SetRenderDrawColor(r, B(c.r), B(c.g), B(c.b), B(c.a));
    SDL_RenderClear(r);
  }
  items_.clear();
  uint32_t seq = 0;
  for (auto& root : Engine::Get().Roots()) Collect(root.get(), cam.cullingMask, seq);
  // std::sort is not stable, so the sequence number settles full ties; otherwise equal items could
  // change places between frames.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // farther from the camera first
    return a.sequence < b.sequence;
  });
  // Must run after collecting and before drawing: it hands drops to their liquid and nulls their
  // entries, which the loop below skips.
  GatherLiquids(cam);
  ctx_.Begin(r, cam.pixelWidth(), cam.pixelHeight(), cam.WorldToPixelMatrix());
  for (auto& it : items_) {
    if (!it.renderer) continue;  // a drop drawn by its layer's liquid
    if (it.renderer->ClipRect()) ctx_.SetClipRect(it.renderer->ClipRect());
    it.renderer->Draw(ctx_);
    // Resets the clip so that it does not carry over to the next renderer.
    if (it.renderer->ClipRect()) ctx_.SetClipRect(std::nullopt);
  }
  // Sprites taken over by a liquid are counted too, since their entries stay in the list.
  lastDrawCount_ = items_.size();
}

// A liquid renderer takes every simple sprite of its sorting layer as a drop
// of one body of liquid; those sprites are not drawn one by one.
void RenderSystem::GatherLiquids(const Camera& cam) {
  liquids_.clear();
  // All liquids are found first, because a drop may be sorted ahead of the liquid that takes it.
  for (auto& it : items_)
    if (auto* l = dynamic_cast<LiquidRenderer*>(it.renderer)) {
      l->BeginFrame();
      liquids_.push_back({l, it.layer});
    }
  if (liquids_.empty()) return;
  const Affine2 view = cam.WorldToPixelMatrix();
  for (auto& it : items_) {
    for (auto& [liquid, layer] : liquids_) {
      if (it.layer != layer) continue;
      auto* s = dynamic_cast<SpriteRenderer*>(it.renderer);
      if (s && s->drawMode == SpriteDrawMode::Simple) {
        liquid->AddSprite(*s, view);
        it.renderer = nullptr;
      }
      // Only the first liquid in a layer receives drops. A sprite that is not simple also stops
      // here and is drawn normally.
      break;
    }
  }
}

Result<Image> RenderSystem::ReadScreen() {
  SDL_Renderer* r = RenderDevice::Current();
  if (!r) return Result<Image>::Fail("nothing has been drawn yet");
  if (RenderDevice::IsHeadless()) {
    if (!screen_) return Result<Image>::Fail("nothing has been drawn yet");
    return screen_->ReadPixels();
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  // A camera may have left its texture bound, and SDL reads from the current target.
  SDL_SetRenderTarget(r, nullptr);
  Image img(w, h);
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(), img.pitch()) != 0)
    return Result<Image>::Fail(std::string("cannot read the screen: ") + SDL_GetError());
  return img;
}

Result<bool> RenderSystem::SaveScreenshot(const std::string& file) {
  // Draws afresh without presenting, because SDL does not keep the back buffer's contents after a
  // present.
  RenderFrame();
  auto img = ReadScreen();
  if (!img) return Result<bool>::Fail(img.error());
  return img->SavePNG(file);
}

}  // namespace bt
