// The one drawing device of the process: an SDL_Renderer, either a window's
// (GPU-accelerated) or a software renderer on a memory surface (headless).
// Textures ask it for the renderer and its generation; the generation grows
// every time a device goes away, so textures know their handles are gone.
#pragma once

#include <cstdint>

struct SDL_Renderer;
struct SDL_Surface;

namespace bt {

class RenderDevice {
 public:
  /// The live renderer, or null when none exists.
  static SDL_Renderer* Current();
  static uint64_t Generation();
  /// A headless software renderer, created on first call when no device exists.
  static SDL_Renderer* EnsureHeadless();
  /// Adopts a window's renderer (the caller keeps ownership). Replaces a headless device.
  static void UseWindowRenderer(SDL_Renderer* renderer);
  /// Releases the device (headless) or forgets the window's; textures re-upload later.
  static void Shutdown();
  static bool IsHeadless();
};

}  // namespace bt
