// Level thumbnails for the selection screens: the texture at
// "LevelConfig/LevelTexture/" + level key, or a plain sky-blue card when the
// level has none yet (a level fresh from the editor, a build without them).
#pragma once

#include <memory>
#include <string>

namespace bt {

class Texture;

class LevelThumbnail {
 public:
  static constexpr const char* kFolder = "LevelConfig/LevelTexture/";

  /// The level's thumbnail, or the placeholder (the absence is logged once per key).
  static std::shared_ptr<Texture> Get(const std::string& levelKey);
  /// The card shown for a level without a thumbnail.
  static const std::shared_ptr<Texture>& Placeholder();
  /// True when the level has a thumbnail of its own.
  static bool Exists(const std::string& levelKey);
};

}  // namespace bt
