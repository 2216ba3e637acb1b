// A level's thumbnail: the main camera drawn into a square picture, framed
// on the puzzle (the box around the stage's objects, hint labels left out,
// plus a margin) rather than on the whole play view, so at card size the
// planks and the Duck read. The scenery is drawn behind as in play. The
// editor's save and brimtide-solve's thumbnails both take it here, so they
// agree.
#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace bt {

class LevelStage;

/// A square view of the world: its centre and half its side, world units.
struct ThumbnailView {
  Vec2 centre;
  float halfSize = 0;
  bool operator==(const ThumbnailView&) const = default;
};

class StageThumbnail {
 public:
  /// Side of a thumbnail, pixels.
  static constexpr int kSize = 512;
  /// Room around the objects on each side: at least kMinMargin world units,
  /// and kMarginShare of the larger side of the objects' box.
  static constexpr float kMinMargin = 2.0f;
  static constexpr float kMarginShare = 0.08f;
  /// The narrowest view a thumbnail shows, world units: a small puzzle is
  /// drawn large, but a lone Duck never fills the card.
  static constexpr float kMinSpan = 16;

  /// The square view around content: centred on it, its larger side plus the
  /// margins, never narrower than kMinSpan.
  static ThumbnailView Frame(const Rect& content);
  /// The view for the stage's objects; nullopt for a stage without any (the
  /// camera's own view is kept then).
  static std::optional<ThumbnailView> FrameOf(const LevelStage& stage);
  /// Draws what the main camera sees through the stage's view into a
  /// size × size picture; the camera's own view is put back before returning.
  static Result<Image> Take(const LevelStage& stage, int size = kSize);
};

}  // namespace bt
