/*
 * Holds the process's one SDL renderer, its kind and a generation counter in a single static
 * state. EnsureHeadless fills it on demand, UseWindowRenderer replaces it and Shutdown empties it.
 */
#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace bt {

namespace {
// The headless flag also records ownership: Shutdown destroys the renderer only when it is set,
// since a window's renderer belongs to the caller.
struct DeviceState {
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // headless only
  bool headless = false;
  uint64_t generation = 1;
};
DeviceState& State() {
  static DeviceState s;
  return s;
}
}  // namespace

SDL_Renderer* RenderDevice::Current() { return State().renderer; }
uint64_t RenderDevice::Generation() { return State().generation; }
bool RenderDevice::IsHeadless() { return State().headless; }

SDL_Renderer* RenderDevice::EnsureHeadless() {
  auto& s = State();
  // An existing device of either kind is returned as it is, so calling this every frame costs
  // nothing.
  if (s.renderer) return s.renderer;
  // The software renderer needs no video driver; the surface is only the
  // default target, every frame is drawn into a target texture of screen size.
  s.surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s.surface) {
    Log::Error(std::string("cannot create a drawing surface: ") + SDL_GetError());
    return nullptr;
  }
  s.renderer = SDL_CreateSoftwareRenderer(s.surface);
  if (!s.renderer) {
    Log::Error(std::string("cannot create the software renderer: ") + SDL_GetError());
    SDL_FreeSurface(s.surface);
    s.surface = nullptr;
    return nullptr;
  }
  s.headless = true;
  ++s.generation;
  return s.renderer;
}

void RenderDevice::UseWindowRenderer(SDL_Renderer* renderer) {
  // Releases a headless device before its pointers are overwritten. Both steps raise the
  // generation, so it grows by two here.
  Shutdown();
  auto& s = State();
  s.renderer = renderer;
  s.headless = false;
  ++s.generation;
}

void RenderDevice::Shutdown() {
  auto& s = State();
  // The software renderer draws into the surface, so it goes first.
  if (s.headless && s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.surface) SDL_FreeSurface(s.surface);
  s.renderer = nullptr;
  s.surface = nullptr;
  s.headless = false;
  ++s.generation;
}

}  // namespace bt
