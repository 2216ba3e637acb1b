/*
 * Follows a skin from the store to the duck on the home screen. The fixture replaces the skin
 * table with four rows, one for each way of getting a skin, and writes look files for three of
 * them. Tests then open the store from home, obtain or put on skins, and read the outcome from the
 * player's record, the row labels and the look on the duck. Closing the store is what brings home
 * back, dressed in the skin in use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/SkinObtainWay.h"
#include "engine/ui/Button.h"
#include "screens/NewSkinView.h"
#include "screens/SkinRenderer.h"
#include "screens/SkinStoreView.h"
#include "tests/screens/HomeFixture.h"
#include "water/DuckSkin.h"
#include "water/DuckSkinLook.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

class SkinTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    SkinTemplate::Reset();
    // Marks the table as ready, so the rows added below are the only ones and the tests can count
    // on exactly four.
    SkinTemplate::msIsInit = true;  // a table of our own rows
    // The second value is the price, read according to the third: 300 coins for 201, 2 videos for
    // 301. Row 401 comes from the wheel, and 101 is the skin worn at the start.
    AddSkin("101", "0", 0);
    AddSkin("201", "300", 1);
    AddSkin("301", "2", 2);
    AddSkin("401", "0", 3);
    // 101 gets no look file, so a duck wearing it reports no skin at all.
    for (const char* key : {"201", "301", "401"}) WriteLook(key);
  }
  void TearDown() override {
    HomeTest::TearDown();
    // Looks stay cached between loads, so they are dropped to keep this test's files from showing
    // up in the next one.
    DuckSkinLook::ClearCache();
  }
  // A skin's look: a purple body and a hat on the head.
  static void WriteLook(const std::string& key) {
    fs::path dir = Resources::Root() / "TestSkins" / key;
    fs::create_directories(dir);
    std::ofstream(dir / "mc.json") << R"({ "name": "Look)" << key << R"(", "colors": { "Body": "#a040c0" },
      "accessories": [ { "name": "Hat", "anchor": "Head",
        "shapes": [ { "shape": "rect", "width": 20, "height": 10, "fill": "#202020", "offset": [0, 0.5] } ] } ] })";
  }
  // The skin's eye effect, as a build with one ships it.
  static void WriteEyeEffect(const std::string& key) {
    std::ofstream(Resources::Root() / "TestSkins" / ("Eye" + key + "home.json")) << R"({ "name": "Eye)" << key << R"(" })";
  }
  // Returns a reference, so the fallback is static and outlives the call. A missing duck and a
  // duck without a skin give the same answer.
  static const std::string& LookOn(Node* duck) {
    static const std::string none = "<no skin>";
    auto* skin = duck ? duck->GetComponent<DuckSkin>() : nullptr;
    return skin ? skin->LookName() : none;
  }
  // Gives null if the tap opened nothing.
  SkinStoreView* OpenStoreFromHome(HomeView* home) {
    TapNode(At(home, "SkinBtn"));
    return Manager().GetOpenWindow<SkinStoreView>();
  }
  static Node* Item(SkinStoreView* store, const std::string& key) { return store->node()->Find("Panel/List/Content/Item" + key); }
};

TEST_F(SkinTest, StoreHidesHomeAndClosingUnchangedShowsItAsItWas) {
  HomeView* home = OpenHome();
  SkinStoreView* store = OpenStoreFromHome(home);
  ASSERT_NE(store, nullptr);
  // Home is hidden and not closed, so the same pointer stays usable and the window can reappear as
  // it was.
  EXPECT_FALSE(home->node()->ActiveSelf());
  TapNode(At(store, "Panel/Close"));
  EXPECT_EQ(Manager().GetOpenWindow<SkinStoreView>(), nullptr);
  EXPECT_TRUE(home->node()->ActiveSelf());
  EXPECT_EQ(LookOn(At(home, "Panel/mc")), "<no skin>");
  EXPECT_EQ(home->yanTrans.Get(), nullptr);
}

TEST_F(SkinTest, StoreListsEveryRowWithWhatItTakes) {
  // Set before the store opens, so that row 301 reads one video watched out of two.
  UserModel::SetWatchVideoCount(1);
  HomeView* home = OpenHome();
  SkinStoreView* store = OpenStoreFromHome(home);
  ASSERT_EQ(store->Items().size(), 4u);
  EXPECT_FALSE(At(store, "Panel/Empty")->ActiveSelf());
  EXPECT_EQ(TextAt(store, "Panel/List/Content/Item101/Action/Label"), "使用中");
  EXPECT_EQ(TextAt(store, "Panel/List/Content/Item201/Action/Label"), "300");
  EXPECT_EQ(TextAt(store, "Panel/List/Content/Item301/Action/Label"), "观看视频1/2");
  EXPECT_EQ(TextAt(store, "Panel/List/Content/Item401/Action/Label"), "从转盘");
  // The skin already worn can't be pressed again.
  EXPECT_FALSE(Item(store, "101")->Find("Action")->GetComponent<ui::Button>()->interactable);
}

TEST_F(SkinTest, AnEmptyTableShowsTheEmptyNote) {
  // Drops the rows from SetUp and marks the empty table as ready.
  SkinTemplate::Reset();
  SkinTemplate::msIsInit = true;
  HomeView* home = OpenHome();
  SkinStoreView* store = OpenStoreFromHome(home);
  EXPECT_TRUE(store->Items().empty());
  EXPECT_TRUE(At(store, "Panel/Empty")->ActiveSelf());
}

// Each way of getting a skin, with and without what it takes.
TEST_F(SkinTest, ObtainFollowsEachRowsWay) {
  HomeView* home = OpenHome();
  SkinStoreView* store = OpenStoreFromHome(home);

  // One coin short of the price: the skin is refused and no coin is taken. With 350 the purchase
  // leaves 50.
  UserModel::Inst().SetMoney(299);
  EXPECT_FALSE(store->Obtain("201"));
  EXPECT_EQ(store->StatusText(), "钱不够");
  EXPECT_EQ(UserModel::Inst().Money(), 299);
  UserModel::Inst().SetMoney(350);
  EXPECT_TRUE(store->Obtain("201"));
  EXPECT_TRUE(UserModel::IsOwnGoods("201"));
  EXPECT_EQ(UserModel::Inst().Money(), 50);
  EXPECT_TRUE(store->Obtain("201"));  // owned already: nothing is charged twice
  EXPECT_EQ(UserModel::Inst().Money(), 50);

  // The same limit for videos: one of two is refused, the second makes it enough.
  UserModel::SetWatchVideoCount(1);
  EXPECT_FALSE(store->Obtain("301"));
  EXPECT_FALSE(UserModel::IsOwnGoods("301"));
  UserModel::SetWatchVideoCount(2);
  EXPECT_TRUE(store->Obtain("301"));
  EXPECT_TRUE(UserModel::IsOwnGoods("301"));

  EXPECT_FALSE(store->Obtain("401"));  // only the prize wheel gives it
  EXPECT_FALSE(UserModel::IsOwnGoods("401"));
  // A key that isn't in the table is refused as well.
  EXPECT_FALSE(store->Obtain("999"));
}

TEST_F(SkinTest, OnlyOwnedSkinsCanBePutOn) {
  HomeView* home = OpenHome();
  SkinStoreView* store = OpenStoreFromHome(home);
  EXPECT_FALSE(store->Use("201"));
  EXPECT_EQ(UserModel::UsedSkinKey(), "101");
  // Hands over the skin without going through the store, so only the ownership check is tested.
  UserModel::BuyGoods("201", true);
  EXPECT_TRUE(store->Use("201"));
  EXPECT_EQ(UserModel::UsedSkinKey(), "201");
  // Both rows have to be refreshed: the new skin reads as in use, and the former one can be chosen
  // again.
  EXPECT_EQ(TextAt(store, "Panel/List/Content/Item201/Action/Label"), "使用中");
  EXPECT_EQ(TextAt(store, "Panel/List/Content/Item101/Action/Label"), "使用");
}

TEST_F(SkinTest, BuyingWithCoinsOffersTheNewSkinAndUsingItDressesTheHomeDuck) {
  // Only this test writes the effect file, so only here does the duck get an eye node.
  WriteEyeEffect("201");
  // Exactly the price, which must be enough.
  UserModel::Inst().SetMoney(300);
  HomeView* home = OpenHome();
  SkinStoreView* store = OpenStoreFromHome(home);
  TapNode(Item(store, "201")->Find("Action"));
  auto* dialog = Manager().GetOpenWindow<NewSkinView>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->skin, SkinTemplate::Tem("201"));
  ASSERT_NE(dialog->skinRenderer, nullptr);
  EXPECT_EQ(LookOn(dialog->skinRenderer->node()), "Look201");

  TapNode(At(dialog, "Btn/Use"));
  EXPECT_EQ(UserModel::UsedSkinKey(), "201");
  EXPECT_EQ(Manager().GetOpenWindow<NewSkinView>(), nullptr);
  EXPECT_EQ(TextAt(store, "Panel/List/Content/Item201/Action/Label"), "使用中");

  // Home was hidden while the skin changed, so the duck is checked after the store closes.
  TapNode(At(store, "Panel/Close"));
  ASSERT_TRUE(home->node()->ActiveSelf());
  EXPECT_EQ(LookOn(At(home, "Panel/mc")), "Look201");
  EXPECT_EQ(home->yanName, "TestSkins/Eye201home");
  Node* eye = home->yanTrans.Get();
  ASSERT_NE(eye, nullptr);
  // Hung on the head bone, the effect moves along with the head.
  EXPECT_EQ(eye->Parent(), At(home, HomeView::kHeadBone));
}

TEST_F(SkinTest, NewSkinDialogDeclineKeepsTheSkinAndReportsFalse) {
  int calls = 0;
  // Starts as true, so the false checked below can only have come from the callback.
  bool reported = true;
  // Wrapped explicitly, so the argument is passed as a std::function and not as the lambda's own
  // type.
  auto* dialog = UIManager::OpenWindow<NewSkinView>(SkinTemplate::Tem("301"), std::function<void(bool)>([&](bool used) {
                                                      ++calls;
                                                      reported = used;
                                                    }));
  ASSERT_NE(dialog, nullptr);
  engine().RunFrames(2);
  TapNode(At(dialog, "Btn/NoUse"));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(reported);
  EXPECT_EQ(UserModel::UsedSkinKey(), "101");
  EXPECT_EQ(Manager().GetOpenWindow<NewSkinView>(), nullptr);
}

// The callback is optional: with no second argument, the button must still put the skin on. The
// test never buys 301 beforehand.
TEST_F(SkinTest, NewSkinDialogUseWithoutCallbackStillPutsItOn) {
  auto* dialog = UIManager::OpenWindow<NewSkinView>(SkinTemplate::Tem("301"));
  engine().RunFrames(2);
  TapNode(At(dialog, "Btn/Use"));
  EXPECT_EQ(UserModel::UsedSkinKey(), "301");
}

}  // namespace
}  // namespace bt::test
