/*
 * Checks that settings written through GameSetting come back by key, and that a key which was not
 * set, or holds another type, gives the caller's default. The fixture opens the global Store on a
 * profile.db in a temporary directory, so a test starts with no stored values. The static calls
 * all work on that one open store, which is why opening it comes first and closing it last.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/store/Store.h"
#include "profile/GameSetting.h"
#include "tests/support/TestEngine.h"

using namespace bt;
namespace fs = std::filesystem;

namespace {

class GameSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDir("gamesetting");
    ASSERT_TRUE(Store::Open(File()).ok());
  }
  void TearDown() override {
    // Closed first, so the database file is no longer open when its directory is removed.
    Store::Close();
    fs::remove_all(dir_);
  }
  fs::path File() const { return dir_ / "profile.db"; }
  fs::path dir_;
};

TEST_F(GameSettingTest, DefaultsOnAFreshProfile) {
  EXPECT_EQ(GameSetting::GetConfig("GameSetting_voice", "1"), "1");
  EXPECT_EQ(GameSetting::GetConfig("Fennel_GameSetting_bration", "1"), "1");
  EXPECT_EQ(GameSetting::GetConfig_Int("AdsCounter", 0), 0);
  EXPECT_FLOAT_EQ(GameSetting::GetConfig_Float("volume", 0.8f), 0.8f);
}

TEST_F(GameSettingTest, EverySetIsOnDiskAtOnce) {
  GameSetting::SetConfig("GameSetting_music", "0");
  GameSetting::SetConfig("AdsCounter", 2);
  GameSetting::SetConfig("volume", 0.25f);
  // A second connection reads the file, not this process's pending writes.
  auto reader = KeyValueStore::Open(File());
  ASSERT_TRUE(reader.ok()) << reader.error();
  EXPECT_EQ(reader.value()->GetString("GameSetting_music"), "0");
  EXPECT_EQ(reader.value()->GetInt("AdsCounter"), 2);
  EXPECT_EQ(reader.value()->GetFloat("volume"), 0.25f);
}

TEST_F(GameSettingTest, ValuesSurviveAReopenWithTheirTypes) {
  GameSetting::SetConfig("Fennel_GameSetting_bration", "0");
  // Quotes, a space and text outside ASCII must come back unchanged after the reopen.
  GameSetting::SetConfig("levelFilePath", "/home/作者/关卡 \"一\"");
  GameSetting::SetConfig("LevelListStart", 1001);
  GameSetting::SetConfig("volume", 0.5f);
  Store::Close();
  ASSERT_TRUE(Store::Open(File()).ok());
  EXPECT_EQ(GameSetting::GetConfig("Fennel_GameSetting_bration", "1"), "0");
  EXPECT_EQ(GameSetting::GetConfig("levelFilePath", ""), "/home/作者/关卡 \"一\"");
  EXPECT_EQ(GameSetting::GetConfig_Int("LevelListStart", 0), 1001);
  EXPECT_FLOAT_EQ(GameSetting::GetConfig_Float("volume", 1), 0.5f);
  // Read as another type: the default.
  EXPECT_EQ(GameSetting::GetConfig_Int("Fennel_GameSetting_bration", -1), -1);
  // The other way round: a stored integer is not turned into the text 1001.
  EXPECT_EQ(GameSetting::GetConfig("LevelListStart", "none"), "none");
}

}  // namespace
