// Stretched pictures kept for SDL's software renderer (headless frames).
// That renderer copies a smoothly sampled texture drawn at another size than
// its pixels through a temporary surface it takes from the heap and frees
// again, on every copy: its linear stretch cannot blend or tint. Headless
// frames draw nearly every sprite scaled (art made at 100 pixels per unit on
// a view of about 26), so that was heap traffic for every sprite, every frame.
//
// Here each such picture is stretched once, by SDL's own linear stretch, into
// a texture of its drawn size (mirrored when drawn mirrored); the copy is then
// drawn at 1:1, which SDL blends and tints in place. The pixels are the ones
// SDL's temporary surface held, so the picture does not change.
//
// A picture is kept from the second frame it is drawn in: a size seen in one
// frame only (a sprite in a scale tween, a particle that grows) is declined.
// A declined picture is copied by SDL as before, unless its texture's sizes
// keep changing (pictures of it declined in two frames of the last
// kSettleFrames, or one declined lately after a picture of it was kept): then
// the caller draws it as triangles, which SDL blends in place, and no new
// size of it is kept until they settle, so a wall shrinking away a pixel
// a frame takes nothing from the heap (a size held longer is kept; a window
// resized every few frames still bakes its scenery through SDL's copy). One-off pictures (a
// thumbnail drawn by Camera::Render alone) so look as they always did. Candidates and declines are remembered in fixed
// tables, so declining allocates nothing. Bounded: at most kMaxEntries pictures and kMaxPixels pixels, the least
// recently drawn dropped first; a texture's pictures go when it does, and all
// go with the device.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace bt {

class Texture;

class ScaledCopies {
 public:
  static constexpr size_t kMaxEntries = 256;
  static constexpr size_t kMaxPixels = size_t{4} << 20;  // 16 MB of RGBA
  /// A picture larger than this is left to SDL (a full-screen backdrop drawn scaled).
  static constexpr size_t kMaxPicturePixels = kMaxPixels / 4;
  /// Frames a texture's sizes must stay put before a new size of it is kept.
  static constexpr uint64_t kSettleFrames = 2;

  static ScaledCopies& Get();

  /// Whether `texture` can have stretched pictures here: it keeps its pixels
  /// (a render texture does not) and the drawn size is not too large.
  static bool Cacheable(const Texture& texture, int width, int height);
  struct Lookup {
    /// The kept picture; null when declined, not cacheable or SDL cannot make it.
    SDL_Texture* picture = nullptr;
    /// Declined, and the texture's sizes keep changing: draw it without
    /// SDL's scaled copy (as triangles).
    bool changing = false;
  };
  /// The `src` pixels of `texture` stretched to `width` x `height` (mirrored
  /// by `flip`, SDL_RendererFlip bits), as a texture of the current device.
  Lookup Find(const Texture& texture, const SDL_Rect& src, int width, int height, int flip = 0);
  /// Starts a new frame (RenderSystem, once per drawn frame).
  void NextFrame() { ++frame_; }
  /// Drops the pictures of a texture that is going away.
  void Forget(uint64_t textureId);
  /// Drops every picture.
  void Clear();

  size_t Count() const { return entries_.size(); }
  size_t Pixels() const { return pixels_; }

 private:
  struct Key {
    uint64_t texture;
    int sx, sy, sw, sh, w, h, flip;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    SDL_Texture* handle;
    size_t pixels;
    uint64_t lastUse;
  };
  void Drop(Entry& e);
  void MakeRoom(size_t incoming);
  SDL_Texture* Make(const Texture& texture, const SDL_Rect& src, int width, int height, int flip);

  // Pictures asked for but not kept yet: the key's hash and the frame it was
  // last asked for in, one slot per hash.
  struct Candidate {
    size_t hash = 0;
    uint64_t frame = 0;
  };
  static constexpr size_t kCandidates = 1024, kProbes = 4;
  Candidate candidates_[kCandidates];
  // The last two frames a texture had a picture declined in, one slot per texture id.
  struct Declined {
    uint64_t texture = 0;
    uint64_t previous = 0, last = 0;
    bool kept = false;  // a picture of the texture was kept since
  };
  static constexpr size_t kDeclined = 256;
  Declined declined_[kDeclined];
  bool Decline(uint64_t textureId);  // true: its sizes keep changing (Changing)
  // Its sizes keep changing: see the top of this file.
  bool Changing(uint64_t textureId) const;
  uint64_t frame_ = 1;

  std::unordered_map<Key, Entry, KeyHash> entries_;
  uint64_t generation_ = 0;  // device the handles belong to
  uint64_t clock_ = 0;       // counts uses, for least recently drawn
  size_t pixels_ = 0;
};

}  // namespace bt
