#include "profile/LevelCatalogProfile.h"

#include <string>

#include "profile/UserModel.h"

namespace bt {

LevelCatalogProfile::LevelCatalogProfile(UserModel& user) : user_(user) { LevelCatalog::Register(this); }

LevelCatalogProfile::~LevelCatalogProfile() {
  if (LevelCatalog::Current() == this) LevelCatalog::Register(nullptr);
}

LevelData* LevelCatalogProfile::GetLevelData(int32_t index) { return user_.GetLevelData(index); }

int LevelCatalogProfile::LSPlayLevelCount(std::string_view key) {
  return UserModel::LSPlayLevelCount(std::string(key));
}

int LevelCatalogProfile::GetFirstPassPlayCount(std::string_view key) {
  return UserModel::GetFirstPassPlayCount(std::string(key));
}

int LevelCatalogProfile::GetFirstThreeStarCount(std::string_view key) {
  return UserModel::GetFirstThreeStarCount(std::string(key));
}

}  // namespace bt
