// Pixels in memory: 32-bit RGBA, rows from the top, bytes R, G, B, A.
// What a render texture reads back into and what PNG files load into.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

struct SDL_Surface;

namespace bt {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
  static Rgba8 From(Color c);
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

class Image {
 public:
  Image() = default;
  /// A width × height image filled with one colour.
  Image(int width, int height, Rgba8 fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  /// Pixel at column x, row y counted from the top. Out of range reads as clear.
  Rgba8 At(int x, int y) const;
  /// Pixel with y counted from the bottom (the engine's screen convention).
  Rgba8 AtBottomUp(int x, int y) const { return At(x, height_ - 1 - y); }
  void Set(int x, int y, Rgba8 p);
  uint8_t* data() { return pixels_.data(); }
  const uint8_t* data() const { return pixels_.data(); }
  /// Bytes per row (always width × 4).
  int pitch() const { return width_ * 4; }

  /// Reads a PNG (or any format SDL2_image knows) of any size.
  static Result<Image> Load(const std::filesystem::path& file);
  /// Copies any SDL surface, converting its format.
  static Result<Image> FromSurface(SDL_Surface* surface);
  /// Writes PNG; creates nothing but the file (the folder must exist).
  Result<bool> SavePNG(const std::filesystem::path& file) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace bt
