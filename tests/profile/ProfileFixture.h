// A profile on a store file of its own, over a level pack written into a
// temporary assets root: by default the twenty table levels 1001 to 1020.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "profile/UserModel.h"

namespace bt::test {

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  /// Writes the pack resource: `count` as its count field, one small document per key.
  void WritePack(int32_t count, const std::vector<std::string>& keys);
  /// Levels first to first + n - 1.
  void WritePackOfLevels(int first, int n);
  /// Removes the pack resource.
  void RemovePack();
  /// The pass of a player: a level start, as the HUD counts it, then the result.
  void Play(const std::string& key, int32_t grade);

  /// Closes the store, opens it again on the same file and starts a fresh
  /// profile: what a new run of the game sees.
  void Restart();

  UserModel& user() { return UserModel::Inst(); }
  std::filesystem::path StoreFile() const { return dir_ / "profile.db"; }
  /// The document written for a key.
  static std::string DocFor(const std::string& key);

  std::filesystem::path dir_;
  std::filesystem::path oldRoot_;
};

/// "1001", "1002", ... n keys from first.
std::vector<std::string> LevelKeys(int first, int n);

}  // namespace bt::test
