// A picture the drawing API can map onto geometry. Textures made from pixels
// keep them in memory and upload to the drawing device on first use, so
// loading never needs a device (headless runs that never draw pay nothing)
// and a new device (a new engine in the next test) simply re-uploads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/render/Image.h"

struct SDL_Texture;
struct SDL_Renderer;

namespace bt {

class Texture {
 public:
  /// A texture from pixels; `name` appears in messages.
  Texture(Image pixels, std::string name);
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  /// The pixels it was made from (empty for render textures).
  const Image& pixels() const { return pixels_; }
  /// Smooth (linear) or blocky (nearest) sampling when scaled.
  void SetSmooth(bool smooth);
  /// Every pixel fully opaque (a backdrop): drawn untinted it needs no blending.
  bool Opaque() const { return opaque_; }
  bool smooth() const { return smooth_; }
  /// Unique for the process's lifetime (an address may be reused; this is not).
  uint64_t id() const { return id_; }

  /// The device texture on the current device, uploading when needed; null
  /// when there is no device or the upload failed (logged once).
  virtual SDL_Texture* Handle();

  /// Loads a texture by resource path ("Textures/Duck"; ".png" is tried), cached.
  static Result<std::shared_ptr<Texture>> Load(std::string_view resourcePath);
  /// A texture from a PNG file on disk (not cached).
  static Result<std::shared_ptr<Texture>> LoadFile(const std::string& file);
  /// A 1 × 1 white texture: solid fills that still take a tint.
  static const std::shared_ptr<Texture>& White();
  static void ClearCache();

 protected:
  Texture(int width, int height, std::string name);
  void Forget();  // drops the device texture without destroying it (device gone)
  void SetOpaque(bool opaque) { opaque_ = opaque; }  // a drawn picture that came out opaque
  SDL_Texture* handle_ = nullptr;
  uint64_t generation_ = 0;  // device generation the handle belongs to
  int width_ = 0, height_ = 0;
  bool smooth_ = true;

 private:
  uint64_t id_;
  Image pixels_;
  std::string name_;
  bool failed_ = false;
  bool opaque_ = false;
};

}  // namespace bt
