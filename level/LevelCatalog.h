// What the level stage needs from the player profile, which builds on the
// stage and so cannot be called by it directly: the profile implements this
// and registers itself in Seams::Get().profile.catalog while it lives.
#pragma once

#include <cstdint>
#include <string_view>

namespace bt {

class LevelData;

class LevelCatalog {
 public:
  virtual ~LevelCatalog() = default;

  /// The built-in level at a pack position (jsonIndex), or null.
  virtual LevelData* GetLevelData(int32_t index) = 0;
  /// How often the level was played (for the analytics "levelEnd").
  virtual int LSPlayLevelCount(std::string_view key) { return 0; }
  /// Plays it took to pass the level the first time.
  virtual int GetFirstPassPlayCount(std::string_view key) { return 0; }
  /// Plays it took to earn three stars the first time.
  virtual int GetFirstThreeStarCount(std::string_view key) { return 0; }
};

}  // namespace bt
