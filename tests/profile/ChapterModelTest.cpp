/*
 * Checks how chapters derive their levels, star totals and opening from the level catalog and the
 * user's progress. Tests earn stars by playing levels through the fixture, then ask ChapterModel
 * by chapter key. Some replace or remove the level pack first, to see what a chapter holds when
 * levels are missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "level/LevelData.h"
#include "profile/ChapterModel.h"
#include "profile/UserModel.h"
#include "tests/profile/ProfileFixture.h"

using namespace bt;

namespace {

using ChapterModelTest = test::ProfileTest;

// Keeps the list's order, so comparisons with it check the order too.
std::vector<std::string> KeysOf(const std::vector<LevelData*>& levels) {
  std::vector<std::string> keys;
  for (LevelData* l : levels) keys.push_back(l->key);
  return keys;
}

// Stars earned the way a player earns them: three-star passes, then the rest on one more level.
void EarnStars(test::ProfileTest& t, int stars) {
  // For 19 stars, levels 1001 to 1006 are passed with three each and 1007 with one.
  int level = 1001;
  for (; stars >= 3; stars -= 3) t.Play(std::to_string(level++), 3);
  if (stars > 0) t.Play(std::to_string(level), stars);
}

// Each pair holds the stars earned and the expected answer of ChapterIsOpen.
class ChapterOpenTest : public test::ProfileTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ChapterOpenTest, TheSecondChapterNeedsTwentyStars) {
  auto [stars, expected] = GetParam();
  EarnStars(*this, stars);
  ASSERT_EQ(user().GetStarCount(), stars);
  // The answer is the stars still lacking, 20 minus the total: 19 stars give 1, 25 give -5. Zero
  // or less means open.
  EXPECT_EQ(ChapterModel::ChapterIsOpen("1002"), expected);
  EXPECT_EQ(ChapterModel::ChapterIsOpen("1001"), -1);  // whatever the total
}

INSTANTIATE_TEST_SUITE_P(StarTotals, ChapterOpenTest,
                         ::testing::Values(std::pair{0, 20}, std::pair{19, 1}, std::pair{20, 0},
                                           std::pair{25, -5}));

TEST_F(ChapterModelTest, AnUnknownChapterNeverOpens) {
  LogCapture log;
  // Sixty is the most that twenty levels can give, so no total opens this chapter.
  EarnStars(*this, 60);
  EXPECT_GT(ChapterModel::ChapterIsOpen("9999"), 0);
  EXPECT_TRUE(log.Contains("9999"));
}

TEST_F(ChapterModelTest, ChapterStarsCountOnlyTheChaptersOwnLevels) {
  Play("1001", 3);
  Play("1010", 1);
  Play("1011", 2);
  Play("1020", 3);
  Play("1011", 1);  // not an improvement
  // 3 + 1 here and 2 + 3 for the second chapter: the weaker replay of 1011 leaves its two stars
  // standing.
  EXPECT_EQ(ChapterModel::AllLevelStarNum("1001"), 4);
  EXPECT_EQ(ChapterModel::AllLevelStarNum("1002"), 5);
  EXPECT_EQ(ChapterModel::AllLevelStarNum("9999"), 0);
  EXPECT_EQ(ChapterModel::AllLevelStarNum("1001") + ChapterModel::AllLevelStarNum("1002"), user().GetStarCount());
}

TEST_F(ChapterModelTest, AChaptersLevelsAreItsKeysPresentInTheCatalog) {
  std::vector<std::string> second;
  for (int k = 1011; k <= 1020; ++k) second.push_back(std::to_string(k));
  EXPECT_EQ(KeysOf(ChapterModel::GetChapterAllLevel("1002")), second);

  // A pack that stops at 1015 and lacks 1012: the chapter lists what exists, in key order.
  WritePack(15, {"1015", "1011", "1013", "1014", "1001"});
  user().ReLoadLevelData();
  EXPECT_EQ(KeysOf(ChapterModel::GetChapterAllLevel("1002")),
            (std::vector<std::string>{"1011", "1013", "1014", "1015"}));
  Play("1015", 2);
  EXPECT_EQ(ChapterModel::AllLevelStarNum("1002"), 2);
  EXPECT_TRUE(ChapterModel::GetChapterAllLevel("9999").empty());
}

TEST_F(ChapterModelTest, WithoutAPackChaptersHoldNoLevels) {
  RemovePack();
  EXPECT_TRUE(ChapterModel::GetChapterAllLevel("1001").empty());
  EXPECT_EQ(ChapterModel::AllLevelStarNum("1001"), 0);
  // The threshold does not depend on the pack: with no stars, all 20 are lacking.
  EXPECT_EQ(ChapterModel::ChapterIsOpen("1002"), 20);
}

}  // namespace
