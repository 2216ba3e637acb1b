// What a duck skin looks like, as data: a colour per named part of the duck
// (every node of that name below the duck is recoloured, its shading kept)
// and accessories drawn from vector shapes, each placed on a named part in
// fractions of that part's size, so the same look fits the small duck of a
// level and the large one of the home screen. Skins change no physics.
//
//   { "name": "Mint", "colors": { "Body": "#8fe3c8", "Beak": "#ff9a3c" },
//     "accessories": [ { "name": "Hat", "anchor": "Head", "order": 2,
//       "shapes": [ { "shape": "rect", "width": 60, "height": 40, "fill": "#333333",
//                     "offset": [0, 0.55], "size": [0.7, 0.45], "rotation": 8 } ] } ] }
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/ShapeSprite.h"

namespace bt {

struct SkinTemplate;

struct DuckSkinShape {
  ShapeSpec shape;
  /// Centre, in fractions of the anchor part's size from the anchor's centre.
  Vec2 offset{0, 0};
  /// Size in fractions of the anchor part's size.
  Vec2 size{1, 1};
  float rotation = 0;
};

struct DuckSkinAccessory {
  std::string name;
  /// Name of the part the accessory sits on ("Head", "Eye", ...).
  std::string anchor;
  /// Drawn this many sorting steps above the anchor (world ducks).
  int order = 1;
  std::vector<DuckSkinShape> shapes;
};

struct DuckSkinLook {
  /// The name the store shows.
  std::string name;
  /// Part name and the colour it takes, in document order.
  std::vector<std::pair<std::string, Color>> colors;
  std::vector<DuckSkinAccessory> accessories;

  /// The look at a resource path (a JSON document), cached.
  static Result<DuckSkinLook> Load(std::string_view resourcePath);
  /// The look of a skin row: the document at aniIcon + "/mc".
  static Result<DuckSkinLook> Of(const SkinTemplate& skin);
  static Result<DuckSkinLook> FromJson(const Json& j, std::string_view source);
  static void ClearCache();
};

}  // namespace bt
