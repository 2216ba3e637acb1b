// The profile's side of the level stage's catalog: a level's lock rule asks
// for the level before it by position and the stage's "levelEnd" report asks
// for the play counters, all of which the profile owns. Registered while the
// profile lives.
#pragma once

#include <cstdint>
#include <string_view>

#include "level/LevelCatalog.h"

namespace bt {

class UserModel;

class LevelCatalogProfile : public LevelCatalog {
 public:
  /// Registers itself as the level stage's catalog.
  explicit LevelCatalogProfile(UserModel& user);
  /// Unregisters, unless another catalog took its place.
  ~LevelCatalogProfile() override;

  LevelData* GetLevelData(int32_t index) override;
  int LSPlayLevelCount(std::string_view key) override;
  int GetFirstPassPlayCount(std::string_view key) override;
  int GetFirstThreeStarCount(std::string_view key) override;

 private:
  UserModel& user_;
};

}  // namespace bt
