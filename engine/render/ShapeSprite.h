// Art drawn from vector shapes declared in templates: rounded rectangles,
// circles, ellipses, polygons and toothed discs with a flat or gradient fill,
// surface marks (wood grain, bricks, tiles, stripes, rivets, a swirl, cracks,
// a highlight band, a sheen spot) and an optional outline, rasterised once
// (anti-aliased) into a texture and cached by their parameters. A rounded
// rectangle gets a 9-slice border that covers its corners, so it can be drawn
// sliced at any size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace bt {

enum class ShapeKind { Rect, RoundedRect, Circle, Ellipse, Polygon, Gear };

/// A pattern painted on the shape's face, inside its outline.
enum class MarkKind { Grain, Bricks, Tiles, Stripes, Dots, Swirl, Cracks, Highlight, Sheen };

struct ShapeMark {
  MarkKind kind = MarkKind::Stripes;
  Color color{0, 0, 0, 0.25f};
  /// Distance between lines (grain, bricks' rows, tiles, stripes, rivets, swirl turns), pixels.
  float spacing = 16;
  /// Line width (or rivet radius), pixels.
  float width = 2;
  /// Bricks: brick length; grain: wave height; cracks: length of one crack, pixels.
  float length = 32;
  /// Stripes: direction in degrees (0 = horizontal lines).
  float angle = 0;
  /// Swirl arms, number of cracks.
  int count = 3;
  /// Cracks: the random pattern's seed.
  int seed = 1;
  /// Highlight: share of the height the band covers; sheen: spot radius as a share of the smaller side.
  float size = 0.3f;
  /// Sheen: the spot's centre as a share of width and height.
  Vec2 at{0.3f, 0.7f};
  /// Grain, bricks, tiles, stripes, dots: where on the pattern the face's
  /// lower-left pixel lies, pixels. A piece laid beside another, shifted by
  /// the distance between their lower-left corners, continues its marks.
  Vec2 offset{0, 0};
};
enum class GradientDirection { None, Vertical, Horizontal };

struct ShapeSpec {
  ShapeKind kind = ShapeKind::RoundedRect;
  /// Texture size in pixels.
  int width = 64, height = 64;
  /// Corner radius in pixels (rounded rectangles).
  float radius = 12;
  /// Polygon corners in pixels, origin at the texture's lower-left corner.
  std::vector<Vec2> points;
  /// Gear: number of teeth and their depth in pixels (saw-shaped: a slope and a sheer drop).
  int teeth = 12;
  float toothDepth = 8;
  /// Painted over the fill in order, clipped to the fill (the outline stays clean).
  std::vector<ShapeMark> marks;
  Color fill = Color::White();
  /// Vertical: fill at the bottom to gradientTo at the top; horizontal: left to right.
  GradientDirection gradient = GradientDirection::None;
  Color gradientTo = Color::White();
  /// Outline width in pixels (inside the shape's edge); 0 = none.
  float outline = 0;
  Color outlineColor = Color::Black();
  float pixelsPerUnit = 100;
  /// 9-slice border; negative = automatic (the corner radius plus outline for rounded rectangles).
  Border border{-1, -1, -1, -1};
  Vec2 pivot{0.5f, 0.5f};

  /// Reads the template form (docs/rendering.md): {"shape": "roundedRect", "width": 64, …}.
  static Result<ShapeSpec> FromJson(const Json& j);
  /// A text naming every parameter: equal keys, equal pictures.
  std::string Key() const;
};

class ShapeSprite {
 public:
  /// Pixels of the shape (straight alpha).
  static Image Rasterize(const ShapeSpec& shape);
  /// The cached sprite of the shape.
  static std::shared_ptr<Sprite> Get(const ShapeSpec& shape);
  static size_t CacheSize();
  static void ClearCache();
};

}  // namespace bt
