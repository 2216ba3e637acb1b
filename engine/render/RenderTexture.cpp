/*
 * Keeps a drawable texture that is made lazily: construction and resizing only record a size, and
 * Handle() builds the device texture when it is first needed or when the device generation has
 * changed. ReadPixels() goes through Handle(), so it can also read a texture that nothing has
 * drawn into yet. Both bind the texture as render target for a moment and then put the previous
 * target back.
 */
#include "engine/render/RenderTexture.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace bt {

RenderTexture::RenderTexture(int width, int height, std::string name)
    : Texture(std::max(1, width), std::max(1, height), std::move(name)) {}

SDL_Texture* RenderTexture::Handle() {
  SDL_Renderer* r = RenderDevice::Current();
  if (!r) r = RenderDevice::EnsureHeadless();
  if (!r) return nullptr;
  // A handle from another device generation is not reused; the texture is built again and starts
  // clear.
  if (handle_ && generation_ == RenderDevice::Generation()) return handle_;
  Forget();
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
  if (!t) {
    Log::Error("cannot create render texture " + name() + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  // New target textures hold whatever memory held; start from clear.
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  SDL_SetRenderTarget(r, t);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderClear(r);
  SDL_SetRenderTarget(r, previous);
  handle_ = t;
  generation_ = RenderDevice::Generation();
  return handle_;
}

Result<Image> RenderTexture::ReadPixels() {
  SDL_Texture* t = Handle();
  SDL_Renderer* r = RenderDevice::Current();
  if (!t || !r) return Result<Image>::Fail("no drawing device to read " + name() + " from");
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  SDL_SetRenderTarget(r, t);
  Image img(width_, height_);
  int rc = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(), img.pitch());
  // The target is put back before rc is checked, so a failed read restores it too.
  SDL_SetRenderTarget(r, previous);
  if (rc != 0) return Result<Image>::Fail("cannot read " + name() + ": " + SDL_GetError());
  return img;
}

void RenderTexture::Resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return;
  // Only a handle of the current generation may be destroyed; an older one went with its device.
  if (handle_ && generation_ == RenderDevice::Generation()) SDL_DestroyTexture(handle_);
  Forget();
  width_ = width;
  height_ = height;
}

}  // namespace bt
