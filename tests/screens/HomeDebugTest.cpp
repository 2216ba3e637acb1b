/*
 * Taps the buttons of the home screen's developer panel and checks what each leaves in the profile
 * and the store. HomeTest starts with the panel flag off, and HomeDevTest turns it on before the
 * home is opened. Some results are read through UserModel and others straight from Store, which
 * shows that they were really written.
 */
#include <gtest/gtest.h>

#include "content/LevelTemplate.h"
#include "level/LevelData.h"
#include "tests/screens/HomeFixture.h"

namespace bt::test {
namespace {

TEST_F(HomeTest, DeveloperPanelIsHiddenWithoutTheFlag) {
  HomeView* home = OpenHome();
  Node* debug = At(home, "Debug");
  ASSERT_NE(debug, nullptr);
  EXPECT_FALSE(debug->ActiveInHierarchy());
  // Where its money button would be, a tap gives nothing.
  TapNode(At(home, "Debug/MoneyBtn"));
  EXPECT_EQ(UserModel::Inst().Money(), 0);
}

class HomeDevTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    // Must follow the base SetUp, which switches the flag off.
    HomeView::devPanel = true;
  }
};

TEST_F(HomeDevTest, MoneyButtonAddsCoinsAndHintsAndTheCounterFollows) {
  HomeView* home = OpenHome();
  ASSERT_TRUE(At(home, "Debug")->ActiveInHierarchy());
  int hints = UserModel::Inst().HintCount();
  TapNode(At(home, "Debug/MoneyBtn"));
  EXPECT_EQ(UserModel::Inst().Money(), 100000);
  EXPECT_EQ(UserModel::Inst().HintCount(), hints + 99);
  EXPECT_EQ(TextAt(home, "Coinsboard/Count"), "100000");
}

TEST_F(HomeDevTest, UnlockPassesEveryTableLevelWithThreeStars) {
  HomeView* home = OpenHome();
  TapNode(At(home, "Debug/DebugBtn"));
  int32_t rows = static_cast<int32_t>(LevelTemplate::Dic().size());
  ASSERT_GT(rows, 0);
  std::string record = Store::GetString("PassLevelName");
  EXPECT_TRUE(record.starts_with("1001,3|1002,3|"));
  // Level keys run on from 1001 without gaps, so 20 rows would end the record with "1020,3" and
  // give 60 stars.
  EXPECT_TRUE(record.ends_with(std::to_string(1000 + rows) + ",3"));
  EXPECT_EQ(Store::GetInt("MaxStarNum"), rows * 3);
  // The catalog built afterwards sees the grades.
  UserModel::Inst().ReLoadLevelData();
  ASSERT_NE(UserModel::Inst().GetLevelData("1001"), nullptr);
  EXPECT_EQ(UserModel::Inst().GetLevelData("1001")->passGrade(), 3);
}

TEST_F(HomeDevTest, ClearDeletesEveryStoredKey) {
  // Writes both keys first, so that the clearing has something to delete.
  UserModel::Inst().SetMoney(40);
  Voice::SetVoice(false);
  HomeView* home = OpenHome();
  TapNode(At(home, "Debug/ClearBtn"));
  EXPECT_FALSE(Store::HasKey("Money"));
  EXPECT_FALSE(Store::HasKey(Voice::kVoiceKey));
  EXPECT_EQ(UserModel::Inst().Money(), 0);
}

TEST_F(HomeDevTest, SkinsButtonOwnsEverySkin) {
  // Two rows with different prices and ways of obtaining, both owned after one tap.
  AddSkin("201", "300", 1);
  AddSkin("301", "2", 2);
  HomeView* home = OpenHome();
  ASSERT_FALSE(UserModel::IsOwnGoods("201"));
  TapNode(At(home, "Debug/LockSkinsBtn"));
  EXPECT_TRUE(UserModel::IsOwnGoods("201"));
  EXPECT_TRUE(UserModel::IsOwnGoods("301"));
}

}  // namespace
}  // namespace bt::test
