/*
 * Tests how skins become owned, by purchase or as a reward, and what is reported when they do.
 * SkinTest fills the skin table by hand with one or more rows for each obtain way and puts a
 * recorder in the analytics seam; ShippedSkinTableTest runs on the table the game ships.
 * Ownership, coins, hints and the watched video count live in the profile that ProfileTest sets
 * up, so what one step stores decides what the next one sees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/SkinTemplate.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "level/Seams.h"
#include "profile/AwardData.h"
#include "profile/UserModel.h"
#include "tests/profile/ProfileFixture.h"

using namespace bt;

namespace {

// The three values of one event, in order. Buying 201 (obtain way 1) with 101 already owned gives
// 0, "201", 2: the way less one, the key, and the number of skins owned after the purchase.
struct SkinsEvent {
  int32_t obtainWayMinusOne;
  std::string key;
  int32_t owned;
  bool operator==(const SkinsEvent&) const = default;
};

// What the analytics tracker would have been handed.
struct RecordingTracker {
  std::vector<SkinsEvent> events;
  std::vector<std::string> names;
  // The returned function keeps a pointer to this recorder, so the recorder must outlive the hook.
  Seams::Analytics::Track::Function Hook() {
    return [this](std::string_view event, const std::vector<TrackValue>& values) {
      names.emplace_back(event);
      // Leaves only the lambda when it fails: the name is already noted, and no value past the end
      // is read.
      ASSERT_EQ(values.size(), 3u);
      events.push_back({std::get<int>(values[0]), std::get<std::string>(values[1]), std::get<int>(values[2])});
    };
  }
};

// Rows of every obtain way (the shipped table has videos only).
class SkinTest : public test::ProfileTest {
 protected:
  void SetUp() override {
    test::ProfileTest::SetUp();
    SkinTemplate::Reset();
    // Set after the reset, which empties the table: it marks the table as filled, so the rows
    // below are used and not the shipped ones.
    SkinTemplate::msIsInit = true;
    Add("101", "0", 0);   // owned from the start
    Add("201", "300", 1); // coins
    Add("301", "2", 2);   // two videos
    Add("302", "5", 2);   // five videos
    Add("303", "x", 2);   // a price that is no number
    Add("401", "0", 3);   // prize wheel
    Seams::Get().analytics.track.Set(tracker.Hook());
  }
  void TearDown() override {
    SkinTemplate::Reset();
    test::ProfileTest::TearDown();
  }
  static void Add(const std::string& key, const std::string& price, int32_t way) {
    SkinTemplate row;
    row.key = key;
    row.price = price;
    row.obtainWay = way;
    SkinTemplate::msData.Add(row);
  }
  static std::vector<std::string> Keys(const std::vector<const SkinTemplate*>& rows) {
    std::vector<std::string> keys;
    for (const SkinTemplate* r : rows) keys.push_back(r->key);
    return keys;
  }
  RecordingTracker tracker;
};

TEST_F(SkinTest, BuyingASkinOwnsItReportsItAndSavesAtOnce) {
  EXPECT_TRUE(UserModel::IsOwnGoods("101"));
  EXPECT_FALSE(UserModel::IsOwnGoods("201"));
  UserModel::BuyGoods("201", true);
  EXPECT_TRUE(UserModel::IsOwnGoods("201"));
  UserModel::BuyGoods("401", false);
  // Owned counts include 101, so they run 2, 3. The second argument of BuyGoods makes no
  // difference to the reporting here.
  EXPECT_EQ(tracker.events, (std::vector<SkinsEvent>{{0, "201", 2}, {2, "401", 3}}));
  EXPECT_EQ(tracker.names, (std::vector<std::string>{"skins", "skins"}));
  // Read through a second connection, so the purchases must already be in the file.
  auto reader = KeyValueStore::Open(StoreFile());
  ASSERT_TRUE(reader.ok()) << reader.error();
  EXPECT_EQ(reader.value()->GetInt("GoodsName_201"), 1);
  EXPECT_EQ(reader.value()->GetInt("GoodsName_401"), 1);
}

TEST_F(SkinTest, ASkinWithoutARowIsKeptButNotReported) {
  LogCapture log;
  UserModel::BuyGoods("999", true);
  EXPECT_TRUE(UserModel::IsOwnGoods("999"));
  EXPECT_TRUE(tracker.events.empty());
  EXPECT_TRUE(log.Contains("999"));
}

TEST_F(SkinTest, VideoSkinsUnlockWhenEnoughVideosWereWatched) {
  UserModel& u = user();
  // With no video watched the list is empty, so the price "x" of 303 is not taken as 0, and 401
  // with price "0" stays out because it is no video skin.
  EXPECT_TRUE(u.IsLockVideoSkin().empty());
  UserModel::SetWatchVideoCount(2);
  // A count equal to the price is enough: 2 reaches 301, while 302 still needs 5.
  EXPECT_EQ(Keys(u.IsLockVideoSkin()), (std::vector<std::string>{"301"}));
  UserModel::SetWatchVideoCount(7);
  EXPECT_EQ(Keys(u.IsLockVideoSkin()), (std::vector<std::string>{"301", "302"}));
  UserModel::BuyGoods("301", true);
  // An owned skin leaves the list although the count is still 7.
  EXPECT_EQ(Keys(u.IsLockVideoSkin()), (std::vector<std::string>{"302"}));
}

TEST_F(SkinTest, RewardsCreditCoinsHintsAndSkins) {
  UserModel& u = user();
  // Set before the listeners are added, so the opening balance is not among the recorded changes.
  u.SetMoney(100);
  std::vector<int> coinChanges;
  int hintChanges = 0;
  u.OnMoneyChange.Add([&](int32_t d) { coinChanges.push_back(d); });
  u.OnHintChange.Add([&] { ++hintChanges; });

  AwardData{AwardType::Gold, 50, ""}.AddToUser();
  AwardData{AwardType::Hint, 3, ""}.AddToUser();
  AwardData{AwardType::Skin, 0, "302"}.AddToUser();
  // Carries both an amount and a valid key, so a credit of either kind would show in the checks
  // below.
  AwardData{static_cast<AwardType>(9), 70, "201"}.AddToUser();  // no such reward: nothing

  EXPECT_EQ(u.Money(), 150);
  EXPECT_EQ(coinChanges, (std::vector<int>{50}));
  EXPECT_EQ(u.HintCount(), 3);
  EXPECT_EQ(hintChanges, 1);
  EXPECT_TRUE(UserModel::IsOwnGoods("302"));
  EXPECT_FALSE(UserModel::IsOwnGoods("201"));
  // Way 2 less one gives 1; the owned skins are 101 and 302.
  EXPECT_EQ(tracker.events, (std::vector<SkinsEvent>{{1, "302", 2}}));
}

TEST_F(SkinTest, WithoutATrackerBuyingStaysQuiet) {
  Seams::Get().analytics.track.Clear();
  LogCapture log;
  UserModel::BuyGoods("201", true);
  EXPECT_TRUE(UserModel::IsOwnGoods("201"));
  EXPECT_TRUE(log.Entries().empty());
}

// The shipped table: the default skin owned by its row, the others paid for by watched videos.
class ShippedSkinTableTest : public test::ProfileTest {
 protected:
  void SetUp() override {
    test::ProfileTest::SetUp();
    // Only emptied, not marked as filled, so the next lookup loads the shipped rows.
    SkinTemplate::Reset();
  }
  static std::vector<std::string> Payable() {
    std::vector<std::string> keys;
    for (const SkinTemplate* r : UserModel::Inst().IsLockVideoSkin()) keys.push_back(r->key);
    return keys;
  }
};

TEST_F(ShippedSkinTableTest, TheDefaultIsOwnedAndVideoSkinsBecomePayableAsVideosAreWatched) {
  EXPECT_TRUE(UserModel::IsOwnGoods("101"));
  EXPECT_FALSE(UserModel::IsOwnGoods("102"));
  EXPECT_TRUE(Payable().empty());
  UserModel::SetWatchVideoCount(2);
  EXPECT_EQ(Payable(), (std::vector<std::string>{"102", "103"}));
  UserModel::BuyGoods("102", true);
  EXPECT_EQ(Payable(), (std::vector<std::string>{"103"}));
  UserModel::SetWatchVideoCount(6);
  // 102 stays out because it was bought; 103 is still unpaid and stays in beside the three newly
  // reached.
  EXPECT_EQ(Payable(), (std::vector<std::string>{"103", "104", "105", "106"}));
}

}  // namespace
