#include "engine/render/ScaledCopies.h"

#include <functional>
#include <utility>

#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace bt {

namespace {
// Mirrors a 32-bit surface in place: what SDL's copy with a flip draws.
void Mirror(SDL_Surface& s, int flip) {
  auto* px = static_cast<uint8_t*>(s.pixels);
  auto at = [&](int x, int y) { return reinterpret_cast<uint32_t*>(px + static_cast<size_t>(y) * s.pitch) + x; };
  if (flip & SDL_FLIP_HORIZONTAL)
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w / 2; ++x) std::swap(*at(x, y), *at(s.w - 1 - x, y));
  if (flip & SDL_FLIP_VERTICAL)
    for (int y = 0; y < s.h / 2; ++y)
      for (int x = 0; x < s.w; ++x) std::swap(*at(x, y), *at(x, s.h - 1 - y));
}
}  // namespace

ScaledCopies& ScaledCopies::Get() {
  // Never destroyed: textures that outlive every other static (the white
  // texel) still tell it when they go.
  static ScaledCopies* cache = new ScaledCopies();
  return *cache;
}

size_t ScaledCopies::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<uint64_t>{}(k.texture);
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.flip}) h = h * 1000003u ^ std::hash<int>{}(v);
  return h;
}

bool ScaledCopies::Cacheable(const Texture& texture, int width, int height) {
  return width > 0 && height > 0 && !texture.pixels().empty() &&
         static_cast<size_t>(width) * static_cast<size_t>(height) <= kMaxPicturePixels;
}

bool ScaledCopies::Decline(uint64_t textureId) {
  Declined& d = declined_[textureId % kDeclined];
  if (d.texture != textureId) d = {textureId, 0, 0, false};
  if (d.last != frame_) {
    d.previous = d.last;
    d.last = frame_;
  }
  return Changing(textureId);
}

bool ScaledCopies::Changing(uint64_t textureId) const {
  const Declined& d = declined_[textureId % kDeclined];
  if (d.texture != textureId) return false;
  // New sizes in two frames lately: a tween, a growing particle.
  if (d.previous != 0 && d.previous + kSettleFrames >= frame_) return true;
  // A texture with a picture kept already is no one-off: a new size of it is
  // what a tween starts with, and it waits until the sizes have settled.
  return d.kept && d.last != 0 && d.last + kSettleFrames >= frame_;
}

ScaledCopies::Lookup ScaledCopies::Find(const Texture& texture, const SDL_Rect& src, int width, int height,
                                        int flip) {
  if (!Cacheable(texture, width, height)) return {};
  if (generation_ != RenderDevice::Generation()) {
    Clear();  // the old device took its textures with it: nothing to destroy
    generation_ = RenderDevice::Generation();
  }
  const Key key{texture.id(), src.x, src.y, src.w, src.h, width, height, flip};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUse = ++clock_;
    return {it->second.handle};
  }
  // Kept from the second frame it is asked for in. A few slots per hash, the
  // stalest given up, so two pictures sharing a slot do not keep each other out.
  const size_t hash = KeyHash{}(key);
  Candidate* seen = nullptr;
  Candidate* stalest = nullptr;
  for (size_t probe = 0; probe < kProbes && !seen; ++probe) {
    Candidate& c = candidates_[(hash + probe) % kCandidates];
    if (c.hash == hash) seen = &c;
    if (!stalest || c.frame < stalest->frame) stalest = &c;
  }
  if (!seen || seen->frame >= frame_) {
    *(seen ? seen : stalest) = {hash, frame_};
    return {nullptr, Decline(texture.id())};  // first frame of this picture
  }
  // A size seen twice while its texture keeps taking new sizes (a wall
  // shrinking away a pixel every frame or two) would be stretched, kept and
  // never drawn again: it is drawn as triangles until the sizes settle.
  if (Changing(texture.id())) return {nullptr, true};
  SDL_Texture* made = Make(texture, src, width, height, flip);
  if (!made) return {};
  if (Declined& d = declined_[texture.id() % kDeclined]; d.texture == texture.id()) d.kept = true;
  else d = {texture.id(), 0, 0, true};
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  MakeRoom(pixels);
  entries_.emplace(key, Entry{made, pixels, ++clock_});
  pixels_ += pixels;
  return {made};
}

SDL_Texture* ScaledCopies::Make(const Texture& texture, const SDL_Rect& src, int width, int height, int flip) {
  SDL_Renderer* renderer = RenderDevice::Current();
  const Image& img = texture.pixels();
  if (!renderer || img.empty()) return nullptr;
  if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > img.width() ||
      src.y + src.h > img.height())
    return nullptr;
  // The texture's device copy holds exactly these RGBA bytes, so SDL's
  // stretch of them here gives what its temporary surface held.
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.data()), img.width(),
                                                         img.height(), 32, img.pitch(), SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* made = nullptr;
  if (from && to && SDL_SoftStretchLinear(from, &src, to, nullptr) == 0) {
    if (flip) Mirror(*to, flip);
    made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (made && SDL_UpdateTexture(made, nullptr, to->pixels, to->pitch) != 0) {
      SDL_DestroyTexture(made);
      made = nullptr;
    }
    if (made) {
      SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    }
  }
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
  return made;
}

void ScaledCopies::Drop(Entry& e) {
  if (generation_ == RenderDevice::Generation() && RenderDevice::Current() && e.handle) SDL_DestroyTexture(e.handle);
  e.handle = nullptr;
  pixels_ -= e.pixels;
}

void ScaledCopies::MakeRoom(size_t incoming) {
  while (!entries_.empty() && (entries_.size() >= kMaxEntries || pixels_ + incoming > kMaxPixels)) {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    Drop(oldest->second);
    entries_.erase(oldest);
  }
}

void ScaledCopies::Forget(uint64_t textureId) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->first.texture == textureId) {
      Drop(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void ScaledCopies::Clear() {
  for (auto& [key, e] : entries_) Drop(e);
  entries_.clear();
  pixels_ = 0;
  for (Declined& d : declined_) d.kept = false;
}

}  // namespace bt
