/*
 * Builds textures from pixels on the CPU and gives them to the device lazily. Load, LoadFile and
 * White need no renderer; Handle uploads on demand and stamps the result with the device
 * generation. SetSmooth, Handle and the destructor compare that stamp with RenderDevice's before
 * touching the handle, so one from an earlier device is never passed to SDL.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ScaledCopies.h"
#include "engine/resources/Resources.h"

namespace bt {

namespace {
// The transparent std::less<> lets Load search with a string_view without building a string first.
std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<Texture>, std::less<>> m;
  return m;
}
// Counts from 1, so 0 is never given out as an id.
uint64_t NextId() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

Texture::Texture(Image pixels, std::string name)
    : width_(pixels.width()),
      height_(pixels.height()),
      id_(NextId()),
      pixels_(std::move(pixels)),
      name_(std::move(name)) {
  // An empty picture does not count as opaque; otherwise the scan stops at the first pixel whose
  // alpha is below 255.
  opaque_ = width_ > 0 && height_ > 0;
  for (int y = 0; y < height_ && opaque_; ++y)
    for (int x = 0; x < width_ && opaque_; ++x) opaque_ = pixels_.At(x, y).a == 255;
}

Texture::Texture(int width, int height, std::string name)
    : width_(width), height_(height), id_(NextId()), name_(std::move(name)) {}

Texture::~Texture() {
  if (!pixels_.empty()) ScaledCopies::Get().Forget(id_);
  // A handle of an older device was freed with that device.
  if (handle_ && generation_ == RenderDevice::Generation() && RenderDevice::Current()) SDL_DestroyTexture(handle_);
}

void Texture::Forget() {
  handle_ = nullptr;
  generation_ = 0;
}

void Texture::SetSmooth(bool smooth) {
  smooth_ = smooth;
  if (handle_ && generation_ == RenderDevice::Generation())
    SDL_SetTextureScaleMode(handle_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

SDL_Texture* Texture::Handle() {
  SDL_Renderer* r = RenderDevice::Current();
  if (!r) return nullptr;
  if (handle_ && generation_ == RenderDevice::Generation()) return handle_;
  // A handle that reaches this point is null or belongs to an earlier device, so it is only
  // cleared, not destroyed.
  Forget();
  if (failed_ || pixels_.empty()) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width_, height_);
  if (!t || SDL_UpdateTexture(t, nullptr, pixels_.data(), pixels_.pitch()) != 0) {
    Log::Error("cannot upload texture " + name_ + ": " + SDL_GetError());
    if (t) SDL_DestroyTexture(t);
    // Remembered so that later calls return null at once instead of repeating the upload and the
    // log line for every draw.
    failed_ = true;
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  handle_ = t;
  generation_ = RenderDevice::Generation();
  return handle_;
}

Result<std::shared_ptr<Texture>> Texture::Load(std::string_view resourcePath) {
  using R = Result<std::shared_ptr<Texture>>;
  auto& cache = Cache();
  // The key is the path as given: "Textures/Duck" and "Textures/Duck.png" can resolve to one file
  // yet get separate entries. Failures are not stored, so a missing file is looked up again next
  // time.
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  auto file = Resources::Resolve(resourcePath, {".png", ""});
  if (!file) return R::Fail("texture not found: " + std::string(resourcePath));
  auto img = Image::Load(*file);
  if (!img) return R::Fail(img.error());
  auto tex = std::make_shared<Texture>(std::move(*img), std::string(resourcePath));
  cache.emplace(std::string(resourcePath), tex);
  return tex;
}

Result<std::shared_ptr<Texture>> Texture::LoadFile(const std::string& file) {
  auto img = Image::Load(file);
  if (!img) return Result<std::shared_ptr<Texture>>::Fail(img.error());
  return std::make_shared<Texture>(std::move(*img), file);
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = std::make_shared<Texture>(Image(1, 1, {255, 255, 255, 255}), "white");
  return white;
}

// Textures still held elsewhere live on; the next Load of their path makes a new object with a new
// id.
void Texture::ClearCache() { Cache().clear(); }

}  // namespace bt
