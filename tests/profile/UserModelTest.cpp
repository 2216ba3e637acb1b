/*
 * Tests the player's profile: the level catalog read from the pack, the pass record with its
 * grades and stars, the play counters, and the coins, hints and switches kept in the store. A test
 * arranges the pack and the stored values first and then calls user(), because the catalog is read
 * once and the stored grades are applied to it at that time. Play stands for one finished level,
 * and Restart for a new run on the same file. Most results are checked twice, through the profile
 * and as raw store values, which fixes the stored format as well.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "level/LevelData.h"
#include "profile/UserModel.h"
#include "tests/profile/ProfileFixture.h"

using namespace bt;
using bt::test::LevelKeys;

namespace {

using UserModelTest = test::ProfileTest;

/// The pass record a test expects: every key with its grade, grade 0 for those not listed.
std::string RecordOf(const std::vector<std::string>& keys, const std::vector<std::pair<std::string, int>>& grades) {
  // Follows the order of keys, not of grades: keys 1001 and 1002 with 1002 graded 1 give
  // "1001,0|1002,1". A graded key that is not among keys is left out, and of two grades for one
  // key the later counts.
  std::string record;
  for (const std::string& key : keys) {
    int grade = 0;
    for (auto& [k, g] : grades)
      if (k == key) grade = g;
    if (!record.empty()) record += "|";
    record += key + "," + std::to_string(grade);
  }
  return record;
}

TEST_F(UserModelTest, AFreshProfileStartsAtTheFirstLevel) {
  UserModel& u = user();
  EXPECT_EQ(u.GetStarCount(), 0);
  // Asking for the stars must not write a record; the key first appears with a pass.
  EXPECT_FALSE(Store::HasKey("PassLevelName"));
  EXPECT_EQ(u.latelyLevel(), "1001");
  EXPECT_EQ(UserModel::GetMaxPassLevel(true), "1001");
  EXPECT_EQ(UserModel::GetMaxPassLevel(false), "1001");  // no level on the stage
  EXPECT_EQ(UserModel::UsedSkinKey(), "101");
  EXPECT_TRUE(UserModel::GetBration());
  EXPECT_EQ(u.Money(), 0);
  EXPECT_EQ(u.HintCount(), 0);
  EXPECT_EQ(u.LatelyOpenCharpter(), "1001");
  EXPECT_TRUE(u.isNewPlayer());
  EXPECT_TRUE(u.FristUseHint());
  EXPECT_TRUE(UserModel::TurntableIsFree());
  EXPECT_EQ(UserModel::WatchVideoCount(), 0);
  for (const auto& level : u.LevelList()) EXPECT_EQ(level->passGrade(), 0) << level->key;
}

TEST_F(UserModelTest, TheCatalogFollowsThePackOrder) {
  UserModel& u = user();
  ASSERT_EQ(u.GetNormalLevelCount(), 20);
  LevelData* first = u.GetLevelData(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->key, "1001");
  EXPECT_EQ(first->jsonIndex, 0);
  EXPECT_EQ(first->LevelJson, DocFor("1001"));
  EXPECT_EQ(u.GetLevelData(19)->key, "1020");
  // Compares pointers: the key and the index lead to the same object, so a grade set through one
  // is seen through the other.
  EXPECT_EQ(u.GetLevelData("1005"), u.GetLevelData(4));
  EXPECT_EQ(u.GetLevelData(20), nullptr);  // the entry count
  EXPECT_EQ(u.GetLevelData(-1), nullptr);
  EXPECT_EQ(u.GetLevelData("9999"), nullptr);
  EXPECT_EQ(u.GetLevelData(""), nullptr);

  struct Case { const char* key; bool last; };
  // An unknown key is not the last level while the catalog has entries; with an empty catalog the
  // answer turns to true, as the test without a pack shows.
  for (Case c : {Case{"1020", true}, Case{"1001", false}, Case{"1019", false}, Case{"9999", false}})
    EXPECT_EQ(u.IsLastLevel(c.key), c.last) << c.key;
}

TEST_F(UserModelTest, WithoutAPackEveryLookupIsEmptyAndNothingIsLogged) {
  // Has to come before the first user() call, or the catalog could already hold the twenty levels.
  RemovePack();
  LogCapture log;
  UserModel& u = user();
  EXPECT_FALSE(u.LoadLevelData());
  EXPECT_EQ(u.GetLevelData("1001"), nullptr);
  EXPECT_EQ(u.GetLevelData(0), nullptr);
  EXPECT_EQ(u.GetNormalLevelCount(), 0);
  EXPECT_TRUE(u.IsLastLevel("1001"));
  // There is no level to grade, so the pass is dropped and no record is written, not even an empty
  // one.
  u.SavePassLevel("1001", 3);
  EXPECT_EQ(u.GetStarCount(), 0);
  EXPECT_FALSE(Store::HasKey("PassLevelName"));
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(UserModelTest, APackShorterThanItsCountLoadsWhatIsThere) {
  // Indices 0 to 2 load; 3 and 4 find nothing, and each logs one message with its own index. The
  // last level is then the last one loaded, 1003, whatever the count says.
  WritePack(5, LevelKeys(1001, 3));
  LogCapture log;
  UserModel& u = user();
  EXPECT_TRUE(u.LoadLevelData());
  EXPECT_EQ(u.GetNormalLevelCount(), 3);
  EXPECT_TRUE(u.IsLastLevel("1003"));
  EXPECT_EQ(log.Count("Length:5:实际长度："), 2u);
  EXPECT_TRUE(log.Contains("Length:5:实际长度：3 "));
  EXPECT_TRUE(log.Contains("Length:5:实际长度：4 "));
}

// Start-up used to hang for hours on this pack, logging off as in the release
// game: the cut read was retried at each of two billion indices.
TEST_F(UserModelTest, APackWithAHugeCountAndACutPairLoadsAtOnce) {
  WritePack(0x7fffffff, LevelKeys(1001, 3));
  // Eight bytes: the key length 4, the key, the document length in two bytes (0x68 + 7 * 128 =
  // 1000) and a single byte of document. The literal is split after the first byte because the
  // digits of 1004 would otherwise be read as part of the hex escape.
  std::ofstream(dir_ / "assets/LevelConfig/OfficialJson.bytes", std::ios::binary | std::ios::app)
      .write("\x04" "1004\xe8\x07{", 8);  // a document of 1000 bytes with one there
  // Remembered and put back before the checks on the catalog, so later tests log as before.
  const bool was = Log::Enabled();
  Log::SetEnabled(false);
  UserModel& u = user();
  EXPECT_TRUE(u.LoadLevelData());
  Log::SetEnabled(was);
  EXPECT_EQ(u.GetNormalLevelCount(), 3);
  EXPECT_TRUE(u.IsLastLevel("1003"));
}

TEST_F(UserModelTest, APackWithoutGoodPairsIsReadOnce) {
  WritePack(2, {});  // a count, then nothing
  LogCapture log;
  UserModel& u = user();
  // Nine lookups on an empty catalog. An empty result still counts as read, so the pack is not
  // opened again for each of them.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(u.GetLevelData(0), nullptr);
    EXPECT_TRUE(u.IsLastLevel("1001"));
    EXPECT_EQ(u.GetNormalLevelCount(), 0);
  }
  // One message for each of the two indices, from a single read; a retry would add two more.
  EXPECT_EQ(log.Count("Length:2:"), 2u);
}

TEST_F(UserModelTest, TheCatalogIsReadOnceUntilReloaded) {
  UserModel& u = user();
  ASSERT_EQ(u.GetNormalLevelCount(), 20);
  // Stores a record with grade 2 for 1002, which the reload below has to find again.
  Play("1002", 2);
  WritePackOfLevels(1001, 3);
  EXPECT_EQ(u.GetNormalLevelCount(), 20);  // the pack is read once per run
  u.ReLoadLevelData();
  // The new pack replaces the old entries and is not added to them.
  EXPECT_EQ(u.GetNormalLevelCount(), 3);
  EXPECT_EQ(u.GetLevelData("1002")->passGrade(), 2);  // the pass record applied again
  EXPECT_TRUE(u.IsLastLevel("1003"));
}

// One level played three times, as the result screen records it.
TEST_F(UserModelTest, PassingALevelKeepsTheBestGradeAndTheFirstCounts) {
  struct Step {
    int grade, best, total;
    bool threeStarKey;
  };
  // The total equals the best grade because no other level has stars: a better pass adds only the
  // difference, 2 to 3, and a worse one takes nothing away.
  const Step steps[] = {{2, 2, 2, false}, {1, 2, 2, false}, {3, 3, 3, true}};
  int start = 0;
  for (const Step& s : steps) {
    Play("1001", s.grade);
    ++start;
    SCOPED_TRACE("pass " + std::to_string(start) + " with " + std::to_string(s.grade));
    EXPECT_EQ(user().GetLevelData("1001")->passGrade(), s.best);
    EXPECT_EQ(user().GetStarCount(), s.total);
    // Written at the first pass, when the level had been started once, and never again.
    EXPECT_EQ(UserModel::GetFirstPassPlayCount("1001"), 1);
    // The key appears only with the first pass of grade 3, here the third.
    EXPECT_EQ(Store::HasKey("FirstThreeStarCount_1001"), s.threeStarKey);
    EXPECT_EQ(UserModel::GetMaxPassLevel(true), "1002");
  }
  // The number of starts at the first three star pass: the level had been started three times by
  // then.
  EXPECT_EQ(UserModel::GetFirstThreeStarCount("1001"), 3);
  EXPECT_EQ(UserModel::LSPlayLevelCount("1001"), 3);
  EXPECT_EQ(UserModel::LSPlayCount, 3);
  EXPECT_EQ(Store::GetString("PassLevelName"), RecordOf(LevelKeys(1001, 20), {{"1001", 3}}));
}

TEST_F(UserModelTest, AGradeZeroPassRewritesTheRecordOnly) {
  Play("1004", 0);
  // The record is written with all twenty levels at 0, so its presence does not mean that a level
  // has been passed with a star.
  EXPECT_EQ(Store::GetString("PassLevelName"), RecordOf(LevelKeys(1001, 20), {}));
  EXPECT_EQ(user().GetStarCount(), 0);
  EXPECT_FALSE(Store::HasKey("MaxPassName"));
  EXPECT_FALSE(Store::HasKey("FirstPassPlayCount_1004"));
  EXPECT_EQ(UserModel::GetFirstPassPlayCount("1004"), 0);
  // The start counts even so, because Play counts it before the result is known.
  EXPECT_EQ(UserModel::LSPlayLevelCount("1004"), 1);
}

TEST_F(UserModelTest, ThePassRecordListsEveryLevelInPackOrder) {
  // A pack out of key order: the record follows the pack, not the keys.
  WritePack(4, {"1003", "1001", "1004", "1002"});
  Play("1001", 3);
  Play("1002", 1);
  std::string record = Store::GetString("PassLevelName");
  EXPECT_EQ(record, "1003,0|1001,3|1004,0|1002,1");
  EXPECT_EQ(user().GetStarCount(), 4);
  // The furthest level is one past the highest key passed, whatever the order of passing.
  EXPECT_EQ(UserModel::GetMaxPassLevel(true), "1003");
  // Passing an earlier level again does not move the furthest level back.
  Play("1001", 3);
  EXPECT_EQ(UserModel::GetMaxPassLevel(true), "1003");
}

TEST_F(UserModelTest, AnUnknownLevelIsIgnored) {
  // The key is in no pack, so unlike a pass with grade 0 this leaves no record at all.
  Play("9999", 3);
  EXPECT_EQ(user().GetStarCount(), 0);
  EXPECT_FALSE(Store::HasKey("PassLevelName"));
  EXPECT_FALSE(Store::HasKey("MaxPassName"));
  EXPECT_FALSE(Store::HasKey("FirstPassPlayCount_9999"));
}

TEST_F(UserModelTest, ProgressSurvivesANewRunOnTheSameFile) {
  Play("1001", 3);
  Play("1002", 1);
  user().SetMoney(120);
  user().SetHintCount(4);
  UserModel::SetUsedSkinKey("205");
  user().SetIsNewPlayer(false);
  // From here on the values come from the file: the old profile is gone and the store has been
  // opened anew.
  Restart();
  UserModel& u = user();
  EXPECT_EQ(u.GetLevelData("1001")->passGrade(), 3);
  EXPECT_EQ(u.GetLevelData("1002")->passGrade(), 1);
  EXPECT_EQ(u.GetLevelData("1003")->passGrade(), 0);
  // Added up again from the stored record, 3 + 1.
  EXPECT_EQ(u.GetStarCount(), 4);
  EXPECT_EQ(UserModel::GetMaxPassLevel(true), "1003");
  EXPECT_EQ(u.latelyLevel(), "1002");
  EXPECT_EQ(u.Money(), 120);
  EXPECT_EQ(u.HintCount(), 4);
  EXPECT_EQ(UserModel::UsedSkinKey(), "205");
  EXPECT_FALSE(u.isNewPlayer());
  EXPECT_EQ(UserModel::GetFirstPassPlayCount("1002"), 1);
}

TEST_F(UserModelTest, AStoredRecordRaisesGradesAndSkipsDamagedItems) {
  // Stored before the first user() call, which applies it. A grade must be a whole number and
  // nothing else: "1.5" is not cut to 1 and " 2" is not trimmed to 2. Four items are damaged this
  // way (1002, 1003, 1005, 1006); "garbage" and 9999 name no level of the pack and are passed over
  // without a message. Items after a damaged one are still read.
  Store::SetString("PassLevelName", "1001,3|1002,x|9999,2|1003,|garbage|1004,2|1005,1.5|1006, 2|1007,3");
  LogCapture log;
  UserModel& u = user();
  struct Case { const char* key; int grade; };
  for (Case c : {Case{"1001", 3}, Case{"1002", 0}, Case{"1003", 0}, Case{"1004", 2}, Case{"1005", 0},
                 Case{"1006", 0}, Case{"1007", 3}})
    EXPECT_EQ(u.GetLevelData(c.key)->passGrade(), c.grade) << c.key;
  // One message per damaged item of a catalog level; unknown keys are not damage.
  EXPECT_EQ(log.Count("pass record item without a numeric grade"), 4u);
  EXPECT_TRUE(log.Contains("1002,x"));
  // The next pass writes a clean record.
  Play("1008", 1);
  // Built from the catalog and not from the old text, so the unknown items are gone and the
  // damaged levels stand at 0.
  EXPECT_EQ(Store::GetString("PassLevelName"),
            RecordOf(LevelKeys(1001, 20), {{"1001", 3}, {"1004", 2}, {"1007", 3}, {"1008", 1}}));
}

TEST_F(UserModelTest, SettingCoinsReportsTheChange) {
  UserModel& u = user();
  std::vector<int> changes;
  // The token is kept because it is what removes the listener again below.
  auto token = u.OnMoneyChange.Add([&](int32_t delta) { changes.push_back(delta); });
  int hints = 0;
  u.OnHintChange.Add([&] { ++hints; });
  u.SetMoney(100);
  u.SetMoney(250);
  u.SetMoney(u.Money() - 30);
  // Differences and not balances: 100 - 0, 250 - 100, 220 - 250.
  EXPECT_EQ(changes, (std::vector<int>{100, 150, -30}));
  EXPECT_EQ(Store::GetInt("Money"), 220);
  u.SetHintCount(u.HintCount() + 2);
  u.SetHintCount(u.HintCount() - 1);
  // The hint listener gets no amount; it is called once for a rise and once for a fall.
  EXPECT_EQ(hints, 2);
  EXPECT_EQ(Store::GetInt("hintCount"), 1);
  u.OnMoneyChange.Remove(token);
  // Would report -220, but the listener is gone and the list stays at three.
  u.SetMoney(0);
  EXPECT_EQ(changes.size(), 3u);
}

TEST_F(UserModelTest, TheFirstCoinChangeOfARunIsMeasuredFromTheStore) {
  user().SetMoney(100);
  Restart();
  std::vector<int> changes;
  // Only listens and does not ask for the balance, so SetMoney itself has to fetch the stored 100
  // before it can tell the change.
  user().OnMoneyChange.Add([&](int32_t delta) { changes.push_back(delta); });
  user().SetMoney(250);  // no read before: the change is still 150, not the balance
  EXPECT_EQ(changes, (std::vector<int>{150}));
}

TEST_F(UserModelTest, StoredSwitchesReadWithTheirInversions) {
  UserModel& u = user();
  u.SetIsNewPlayer(false);
  // Stored the other way round: 1 means no longer new, so a profile without the key counts as new.
  EXPECT_EQ(Store::GetInt("newPlayerKey"), 1);
  EXPECT_FALSE(u.isNewPlayer());
  u.SetIsNewPlayer(true);
  // The default -1 tells a stored 0 from a missing key.
  EXPECT_EQ(Store::GetInt("newPlayerKey", -1), 0);
  EXPECT_TRUE(u.isNewPlayer());

  u.SetFristUseHint(false);
  EXPECT_EQ(Store::GetInt("PlayHint"), 1);
  EXPECT_FALSE(u.FristUseHint());

  // This one is stored as it is, without inversion.
  u.SetNewPlayerChartBoost(2);
  EXPECT_EQ(Store::GetInt("NewPlayCharBoost"), 2);
  EXPECT_EQ(u.NewPlayerChartBoost(), 2);

  UserModel::SetTurntableNotFree();
  EXPECT_EQ(Store::GetInt("TurntableFristFree"), 1);
  EXPECT_FALSE(UserModel::TurntableIsFree());

  u.SetLatelyOpenCharpter("1002");
  EXPECT_EQ(Store::GetString("LatelyOpenCharpter"), "1002");
  UserModel::SetWatchVideoCount(UserModel::WatchVideoCount() + 1);
  EXPECT_EQ(Store::GetInt("WatchVideoCount"), 1);
}

TEST_F(UserModelTest, TheVibrationSwitchIsSavedAtOnce) {
  UserModel::SetConfig("Fennel_GameSetting_bration", "0");
  EXPECT_FALSE(UserModel::GetBration());
  // A second connection sees only what reached the file.
  auto reader = KeyValueStore::Open(StoreFile());
  ASSERT_TRUE(reader.ok()) << reader.error();
  EXPECT_EQ(reader.value()->GetString("Fennel_GameSetting_bration"), "0");
  // The second connection is closed before the switch is written again.
  reader.value()->Close();
  UserModel::SetConfig("Fennel_GameSetting_bration", "1");
  EXPECT_TRUE(UserModel::GetBration());
  EXPECT_EQ(UserModel::GetConfig("Fennel_GameSetting_bration", "?"), "1");
  // A key that was never set gives the caller's default.
  EXPECT_EQ(UserModel::GetConfig("nothing here", "?"), "?");
}

}  // namespace
