/*
 * Gives a profile test its own store file, assets root and level pack, and removes them
 * afterwards. The store is open before the profile is first used, and the profile is destroyed
 * before the store closes. Packs are files under the assets root, so a test that wants another
 * pack writes it before the first catalog lookup, or reloads.
 */
#include "tests/profile/ProfileFixture.h"

#include <fstream>

#include "engine/resources/Resources.h"
#include "engine/store/Store.h"
#include "format/LevelPack.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/TestEngine.h"

namespace bt::test {

namespace fs = std::filesystem;

std::vector<std::string> LevelKeys(int first, int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back(std::to_string(first + i));
  return keys;
}

void ProfileTest::SetUp() {
  ResetGameGlobals();
  dir_ = MakeTempDir("profile");
  oldRoot_ = Resources::Root();
  Resources::SetRoot(dir_ / "assets");
  ASSERT_TRUE(Store::Open(StoreFile()).ok());
  UserModel::DestroyInst();
  // Static, so it is set to zero here rather than carried over from an earlier test.
  UserModel::LSPlayCount = 0;
  WritePackOfLevels(1001, 20);
}

void ProfileTest::TearDown() {
  UserModel::DestroyInst();
  Store::Close();
  Resources::SetRoot(oldRoot_);
  fs::remove_all(dir_);
  ResetGameGlobals();
}

std::string ProfileTest::DocFor(const std::string& key) {
  return R"({"tutorialHint":"level )" + key + R"(","root":[]})";
}

// The count is passed apart from the keys so that the two can disagree: 5 with three keys makes a
// pack that ends early.
void ProfileTest::WritePack(int32_t count, const std::vector<std::string>& keys) {
  std::vector<LevelPackPair> pairs;
  for (const std::string& key : keys) pairs.push_back({key, DocFor(key)});
  auto bytes = LevelPack::Encode(count, pairs);
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  fs::path file = dir_ / "assets" / "LevelConfig" / "OfficialJson.bytes";
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  ASSERT_TRUE(out.good());
}

void ProfileTest::WritePackOfLevels(int first, int n) { WritePack(n, LevelKeys(first, n)); }

void ProfileTest::RemovePack() { fs::remove_all(dir_ / "assets" / "LevelConfig"); }

void ProfileTest::Play(const std::string& key, int32_t grade) {
  // The start is counted before the result is saved, so a first pass records a play count of 1,
  // not 0.
  UserModel::AddLSPlayLevelCount(key);
  ++UserModel::LSPlayCount;
  user().SetLatelyLevel(key);
  user().SavePassLevel(key, grade);
}

void ProfileTest::Restart() {
  UserModel::DestroyInst();
  Store::Close();
  ASSERT_TRUE(Store::Open(StoreFile()).ok());
}

}  // namespace bt::test
