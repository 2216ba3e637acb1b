/*
 * Forwards the level stage's catalog questions to the profile: levels by position through the
 * given UserModel, counters through its static functions.
 */
#include "profile/LevelCatalogProfile.h"

#include <string>

#include "level/Seams.h"
#include "profile/UserModel.h"

namespace bt {

LevelCatalogProfile::LevelCatalogProfile(UserModel& user) : user_(user) { Seams::Get().profile.catalog = this; }

LevelCatalogProfile::~LevelCatalogProfile() {
  // The reference lets the slot itself be cleared; a catalog registered later stays in place.
  if (LevelCatalog*& catalog = Seams::Get().profile.catalog; catalog == this) catalog = nullptr;
}

LevelData* LevelCatalogProfile::GetLevelData(int32_t index) { return user_.GetLevelData(index); }

int LevelCatalogProfile::LSPlayLevelCount(std::string_view key) {
  // The counter functions take a std::string, so the view is copied.
  return UserModel::LSPlayLevelCount(std::string(key));
}

int LevelCatalogProfile::GetFirstPassPlayCount(std::string_view key) {
  return UserModel::GetFirstPassPlayCount(std::string(key));
}

int LevelCatalogProfile::GetFirstThreeStarCount(std::string_view key) {
  return UserModel::GetFirstThreeStarCount(std::string(key));
}

}  // namespace bt
