#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace bt {

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

void EnsureImageLib() {
  static bool done = false;
  if (!done) {
    IMG_Init(IMG_INIT_PNG);
    done = true;
  }
}
}  // namespace

Rgba8 Rgba8::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Image::Image(int width, int height, Rgba8 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4) {
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = fill.r;
    pixels_[i + 1] = fill.g;
    pixels_[i + 2] = fill.b;
    pixels_[i + 3] = fill.a;
  }
}

Rgba8 Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba8 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

Result<Image> Image::FromSurface(SDL_Surface* surface) {
  if (!surface) return Result<Image>::Fail("no surface");
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return Result<Image>::Fail(std::string("cannot convert pixels: ") + SDL_GetError());
  Image img(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(img.data() + static_cast<size_t>(y) * img.pitch(),
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch, img.pitch());
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return img;
}

Result<Image> Image::Load(const std::filesystem::path& file) {
  EnsureImageLib();
  SDL_Surface* s = IMG_Load(file.string().c_str());
  if (!s) return Result<Image>::Fail("cannot read image " + file.string() + ": " + IMG_GetError());
  auto img = FromSurface(s);
  SDL_FreeSurface(s);
  return img;
}

Result<bool> Image::SavePNG(const std::filesystem::path& file) const {
  if (empty()) return Result<bool>::Fail("cannot write an empty image to " + file.string());
  EnsureImageLib();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(data()), width_, height_, 32, pitch(),
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) return Result<bool>::Fail(std::string("cannot wrap pixels: ") + SDL_GetError());
  int rc = IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
  if (rc != 0) return Result<bool>::Fail("cannot write " + file.string() + ": " + IMG_GetError());
  return true;
}

}  // namespace bt
