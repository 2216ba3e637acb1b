// An off-screen picture a camera can draw into (thumbnails, previews) and
// that can be drawn like any texture or read back as pixels.
#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace bt {

class RenderTexture : public Texture {
 public:
  /// A width × height target (pixels). Contents start transparent black.
  RenderTexture(int width, int height, std::string name = "RenderTexture");
  static std::shared_ptr<RenderTexture> Create(int width, int height) {
    return std::make_shared<RenderTexture>(width, height);
  }

  SDL_Texture* Handle() override;
  /// Reads the current contents as 32-bit RGBA; fails without a device.
  Result<Image> ReadPixels();
  /// Changes the size; the contents are lost.
  void Resize(int width, int height);
};

}  // namespace bt
