#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/store/Store.h"
#include "level/LevelCatalog.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "level/SceneSetting.h"
#include "level/Seams.h"
#include "profile/UserModel.h"
#include "tests/profile/ProfileFixture.h"

using namespace bt;

namespace {

// The profile as the level stage sees it: through the catalog it registers.
class ProfileOnStageTest : public test::ProfileTest {
 protected:
  void SetUp() override {
    test::ProfileTest::SetUp();
    SceneSetting::Reload();
    engine_ = std::make_unique<Engine>(EngineConfig{});
  }
  void TearDown() override {
    LevelStage::DestroyWorld(false);
    engine_.reset();
    test::ProfileTest::TearDown();
  }
  std::unique_ptr<Engine> engine_;
};

TEST_F(ProfileOnStageTest, LevelsUnlockAsThePlayerPasses) {
  UserModel& u = user();
  ASSERT_EQ(Seams::Get().profile.catalog->GetLevelData(1), u.GetLevelData("1002"));
  struct Case { const char* key; bool locked; };
  // The first level and a chapter's first level are always open.
  for (Case c : {Case{"1001", false}, Case{"1002", true}, Case{"1003", true}, Case{"1011", false},
                 Case{"1012", true}})
    EXPECT_EQ(u.GetLevelData(c.key)->IsLock(), c.locked) << c.key;
  Play("1001", 1);
  EXPECT_FALSE(u.GetLevelData("1002")->IsLock());
  EXPECT_TRUE(u.GetLevelData("1003")->IsLock());
  Play("1002", 0);  // a pass without a star opens nothing
  EXPECT_TRUE(u.GetLevelData("1003")->IsLock());
  // A new run reads the grades back, so the same levels stay open.
  Restart();
  EXPECT_FALSE(user().GetLevelData("1002")->IsLock());
  EXPECT_TRUE(user().GetLevelData("1003")->IsLock());
}

TEST_F(ProfileOnStageTest, TheCatalogGoesWithTheProfile) {
  user();
  EXPECT_NE(Seams::Get().profile.catalog, nullptr);
  UserModel::DestroyInst();
  EXPECT_EQ(Seams::Get().profile.catalog, nullptr);
}

TEST_F(ProfileOnStageTest, TheStageReadsThePlayCountersThroughTheCatalog) {
  Play("1003", 2);
  Play("1003", 3);
  LevelCatalog* catalog = Seams::Get().profile.catalog;
  ASSERT_NE(catalog, nullptr);
  EXPECT_EQ(catalog->LSPlayLevelCount("1003"), 2);
  EXPECT_EQ(catalog->GetFirstPassPlayCount("1003"), 1);
  EXPECT_EQ(catalog->GetFirstThreeStarCount("1003"), 2);
  EXPECT_EQ(catalog->GetFirstThreeStarCount("1004"), 0);
}

TEST_F(ProfileOnStageTest, TheCurrentLevelStandsForTheFurthestWhileItIsPlayed) {
  Play("1001", 3);
  LevelData* level = user().GetLevelData("1005");
  ASSERT_NE(level, nullptr);
  LevelLoad load = LevelStage::Create(*level);
  ASSERT_TRUE(load.ok()) << load.error;
  EXPECT_EQ(UserModel::GetMaxPassLevel(false), "1005");
  EXPECT_EQ(UserModel::GetMaxPassLevel(true), "1002");
  LevelStage::DestroyWorld(false);
  EXPECT_EQ(UserModel::GetMaxPassLevel(false), "1002");
  // An editor preview has no level: the stored value.
  ASSERT_TRUE(LevelStage::Create(std::string_view(DocFor("1009"))).ok());
  EXPECT_EQ(UserModel::GetMaxPassLevel(false), "1002");
}

}  // namespace
