/*
 * Finds a level's picture by its key and falls back to one shared card, so callers of Get need no
 * branch of their own for a level without a thumbnail.
 */
#include "screens/LevelThumbnail.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/render/ShapeSprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace bt {

// For key "1001" this tries "LevelConfig/LevelTexture/1001" and the same path with ".png".
bool LevelThumbnail::Exists(const std::string& levelKey) {
  return Resources::Exists(kFolder + levelKey, {"", ".png"});
}

std::shared_ptr<Texture> LevelThumbnail::Get(const std::string& levelKey) {
  auto loaded = Texture::Load(kFolder + levelKey);
  if (loaded.ok()) return *loaded;
  static std::set<std::string> reported;
  // insert reports true only for a key not seen before, which keeps a tile that is rebound while
  // scrolling from repeating the warning.
  if (reported.insert(levelKey).second)
    Log::Warning("level " + levelKey + " has no thumbnail at " + kFolder + levelKey + "; a placeholder shows");
  return Placeholder();
}

const std::shared_ptr<Texture>& LevelThumbnail::Placeholder() {
  // Rebuilt per process only: the picture is plain pixels, any device uploads it.
  static const std::shared_ptr<Texture> card = [] {
    ShapeSpec shape;
    shape.kind = ShapeKind::Rect;
    shape.width = 96;
    shape.height = 72;
    shape.fill = Color{0.74f, 0.89f, 0.97f, 1};
    shape.gradient = GradientDirection::Vertical;
    shape.gradientTo = Color{0.91f, 0.97f, 1.0f, 1};
    return std::make_shared<Texture>(ShapeSprite::Rasterize(shape), "LevelThumbnail/placeholder");
  }();
  return card;
}

}  // namespace bt
