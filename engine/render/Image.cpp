/*
 * Holds RGBA pixels in a tightly packed byte array and moves them to and from SDL surfaces and
 * image files. Loading decodes a file into a surface and copies it through FromSurface, which
 * brings other pixel formats to the same byte order. Saving wraps the pixels in a surface, encodes
 * PNG into a memory stream and passes the finished bytes to the file writer. Failures come back as
 * Result values with a message.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "engine/resources/AtomicFile.h"

namespace bt {

namespace {
// Adding 0.5 rounds to nearest, since the cast cuts off the fraction: 0.5 gives 127.5 + 0.5 = 128,
// and 1 gives 255.5, cut to 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

void EnsureImageLib() {
  static bool done = false;
  if (!done) {
    IMG_Init(IMG_INIT_PNG);
    done = true;
  }
}

// An SDL stream that collects what is written to it, so an encoded image can
// be handed to the file writer whole.
struct MemoryOut {
  // The stream keeps a pointer to this object, which must stay in place until the stream is
  // closed.
  std::vector<uint8_t> bytes;
  size_t pos = 0;

  static MemoryOut& Of(SDL_RWops* rw) { return *static_cast<MemoryOut*>(rw->hidden.unknown.data1); }
  static Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(Of(rw).bytes.size()); }
  static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
    MemoryOut& m = Of(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(m.pos) : Size(rw);
    // Seeking past the end is allowed: with 10 bytes held, a seek to 20 and a write of 4 grows the
    // buffer to 24, and resize zeroes the gap. SDL_SetError returns -1, the failure value of a
    // seek.
    if (base + offset < 0) return SDL_SetError("seek before the start");
    m.pos = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(m.pos);
  }
  static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
  static size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    MemoryOut& m = Of(rw);
    const size_t n = size * count;
    // Grows only when the write passes the end, so writing after a seek back replaces bytes and
    // keeps the rest.
    if (m.bytes.size() < m.pos + n) m.bytes.resize(m.pos + n);
    std::memcpy(m.bytes.data() + m.pos, data, n);
    m.pos += n;
    return count;
  }
  static int Close(SDL_RWops* rw) {
    // Frees only the stream; the collected bytes stay with the MemoryOut for the caller to use.
    SDL_FreeRW(rw);
    return 0;
  }

  SDL_RWops* Open() {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->size = Size;
    rw->seek = Seek;
    rw->read = Read;
    rw->write = Write;
    rw->close = Close;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = this;
    return rw;
  }
};
}  // namespace

Rgba8 Rgba8::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Negative sizes become 0. The size_t cast comes first so the product is not computed in int.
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
  // Four bytes per pixel without row padding: in an image 10 wide, x 3 and y 2 start at byte (2 *
  // 10 + 3) * 4 = 92.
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

// The caller keeps ownership of the surface; only the converted copy is freed here.
Result<Image> Image::FromSurface(SDL_Surface* surface) {
  if (!surface) return Result<Image>::Fail("no surface");
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return Result<Image>::Fail(std::string("cannot convert pixels: ") + SDL_GetError());
  Image img(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may include padding, while an Image row is exactly
  // width * 4 bytes.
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
  // The surface borrows these pixels without copying them, and freeing it leaves them alone. The
  // cast is needed because SDL takes a non-const pointer.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(data()), width_, height_, 32, pitch(),
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) return Result<bool>::Fail(std::string("cannot wrap pixels: ") + SDL_GetError());
  // Encoded in memory and then written in one piece, so a failed save never
  // leaves a torn picture in place of the old one.
  MemoryOut png;
  SDL_RWops* rw = png.Open();
  // The final 1 makes the encoder close the stream, so it is not closed again here. A stream that
  // could not be allocated takes the same failure path.
  int rc = rw ? IMG_SavePNG_RW(s, rw, 1) : -1;
  SDL_FreeSurface(s);
  if (rc != 0) return Result<bool>::Fail("cannot encode " + file.string() + ": " + IMG_GetError());
  return AtomicFile::Write(file, png.bytes);
}

}  // namespace bt
