/*
 * Opens the home window over a profile prepared by each test, drives it with taps and counted
 * frames, and compares what the player sees with what is stored. The profile is set before
 * OpenHome wherever a test is about what the window shows on opening. HomeTest covers the
 * switches, the coin counter, the level label and the two animations. HomeStartTest adds level
 * play and an analytics hook, so that the start button can be followed from the tap to the running
 * stage, its HUD and the levelStart event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "hud/LevelUIView.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "level/Seams.h"
#include "tests/screens/HomeFixture.h"

namespace bt::test {
namespace {

TEST_F(HomeTest, FirstLaunchShowsSwitchesOnNoCoinsAndLevelOne) {
  HomeView* home = OpenHome();
  ASSERT_NE(home, nullptr);
  for (ui::Toggle* t : {home->musicBtn, home->soundBtn, home->vibBtn}) {
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isOn());
  }
  EXPECT_FALSE(ShowsOff(home, "Settine/btn_music"));
  EXPECT_FALSE(ShowsOff(home, "Settine/btn_shock"));
  EXPECT_EQ(TextAt(home, "Coinsboard/Count"), "0");
  EXPECT_EQ(TextAt(home, "Panel/btn_start/level"), "关卡 1");
  EXPECT_FALSE(At(home, "Settine")->ActiveSelf());
  EXPECT_FALSE(At(home, "Debug")->ActiveSelf());
}

TEST_F(HomeTest, StoredSwitchesAreShownWithoutBeingWrittenAgain) {
  Voice::SetMusic(false, false);
  // Written as the raw string "0", the same form a tap on the switch stores.
  UserModel::SetConfig(HomeView::kBrationKey, "0");
  HomeView* home = OpenHome();
  EXPECT_FALSE(home->musicBtn->isOn());
  // Sound was left alone and stays on, so each switch must read its own key.
  EXPECT_TRUE(home->soundBtn->isOn());
  EXPECT_FALSE(home->vibBtn->isOn());
  EXPECT_TRUE(ShowsOff(home, "Settine/btn_music"));
  EXPECT_FALSE(ShowsOff(home, "Settine/btn_sound"));
  EXPECT_TRUE(ShowsOff(home, "Settine/btn_shock"));
  EXPECT_EQ(host->vibrations, 0);  // showing a switch is not switching it
}

TEST_F(HomeTest, SettingsButtonOpensAndClosesThePanel) {
  HomeView* home = OpenHome();
  Node* panel = At(home, "Settine");
  TapNode(At(home, "btn_setting"));
  EXPECT_TRUE(panel->ActiveSelf());
  TapNode(At(home, "btn_setting"));
  EXPECT_FALSE(panel->ActiveSelf());
}

// The three switches, each tapped off and on again in the open panel.
TEST_F(HomeTest, SwitchesStoreTheirKeysAndAct) {
  HomeView* home = OpenHome();
  // The switches sit in a panel that starts inactive, so it has to be opened before they can be
  // tapped.
  TapNode(At(home, "btn_setting"));

  TapNode(At(home, "Settine/btn_sound"));
  EXPECT_FALSE(Voice::GetVoice());
  // The fallback "?" is neither "0" nor "1", so a key that was never stored fails here instead of
  // passing for a state.
  EXPECT_EQ(Store::GetString(Voice::kVoiceKey, "?"), "0");
  EXPECT_TRUE(ShowsOff(home, "Settine/btn_sound"));
  TapNode(At(home, "Settine/btn_sound"));
  EXPECT_EQ(Store::GetString(Voice::kVoiceKey, "?"), "1");
  EXPECT_FALSE(ShowsOff(home, "Settine/btn_sound"));

  TapNode(At(home, "Settine/btn_music"));
  EXPECT_EQ(Store::GetString(Voice::kMusicKey, "?"), "0");
  EXPECT_TRUE(ShowsOff(home, "Settine/btn_music"));
  TapNode(At(home, "Settine/btn_music"));
  EXPECT_EQ(Store::GetString(Voice::kMusicKey, "?"), "1");

  // Vibration off: stored "0", no pulse. On again: "1" and one pulse.
  TapNode(At(home, "Settine/btn_shock"));
  EXPECT_EQ(Store::GetString(HomeView::kBrationKey, "?"), "0");
  EXPECT_FALSE(UserModel::GetBration());
  EXPECT_EQ(host->vibrations, 0);
  EXPECT_TRUE(ShowsOff(home, "Settine/btn_shock"));
  TapNode(At(home, "Settine/btn_shock"));
  EXPECT_EQ(Store::GetString(HomeView::kBrationKey, "?"), "1");
  EXPECT_EQ(host->vibrations, 1);
  EXPECT_FALSE(ShowsOff(home, "Settine/btn_shock"));
}

TEST_F(HomeTest, CoinCounterFollowsMoneyChangesWhileOpen) {
  // Set before opening, so the first check covers the value read on opening; the two later changes
  // can only arrive through the open window's listener.
  UserModel::Inst().SetMoney(250);
  HomeView* home = OpenHome();
  EXPECT_EQ(TextAt(home, "Coinsboard/Count"), "250");
  UserModel::Inst().SetMoney(1250);
  EXPECT_EQ(TextAt(home, "Coinsboard/Count"), "1250");
  UserModel::Inst().SetMoney(0);
  EXPECT_EQ(TextAt(home, "Coinsboard/Count"), "0");

  // A closed window stops listening: later changes reach nothing that is gone.
  home->Close();
  engine().RunFrames(1);
  EXPECT_EQ(UserModel::Inst().OnMoneyChange.Count(), 0u);
  UserModel::Inst().SetMoney(5);
}

// Level 1007 is both the last started and already passed with grade 3, yet the label stays on 7
// and does not move on to 8.
TEST_F(HomeTest, LabelShowsTheLevelStartedLastEvenWhenPassed) {
  UserModel::Inst().SetLatelyLevel("1007");
  UserModel::Inst().SavePassLevel("1007", 3);
  HomeView* home = OpenHome();
  EXPECT_EQ(TextAt(home, "Panel/btn_start/level"), "关卡 7");
}

// One turn in 5 s is 72 degrees a second, or 1.2 a frame at 60 frames a second, so the tolerance
// of 3 degrees allows about two frames of drift. DeltaAngle gives the shortest signed difference,
// which is why a full turn reads as 0.
TEST_F(HomeTest, HaloTurnsOnceEveryFiveSeconds) {
  HomeView* home = OpenHome();
  Node* halo = At(home, "SkinBtn/skin_bg");
  float start = halo->LocalRotation();
  engine().RunFrames(75);  // 1.25 s: a quarter turn
  EXPECT_NEAR(Mathf::DeltaAngle(start, halo->LocalRotation()), 90, 3);
  engine().RunFrames(225);  // 5 s in all: back where it began, still turning
  EXPECT_NEAR(Mathf::DeltaAngle(start, halo->LocalRotation()), 0, 3);
  // Another half second is about 36 degrees. Without this step a halo that stopped after exactly
  // one turn would pass.
  engine().RunFrames(30);
  EXPECT_GT(std::abs(Mathf::DeltaAngle(start, halo->LocalRotation())), 20);
}

TEST_F(HomeTest, DuckIsAnimatedByItsBones) {
  HomeView* home = OpenHome();
  Node* head = At(home, "Panel/mc/SkeletonUtility-Root/root/all/bone/bone2/bone7");
  ASSERT_NE(head, nullptr);
  ASSERT_NE(At(home, HomeView::kHeadBone), nullptr);
  float before = head->LocalRotation();
  engine().RunFrames(36);  // 0.6 s into the idle clip
  // The size of the change is compared, since the bone may swing either way.
  EXPECT_GT(std::abs(Mathf::DeltaAngle(before, head->LocalRotation())), 1);
}

// Adds what a real level start needs to the home fixture and records each levelStart event, so
// tests can tell how many levels began and from where.
class HomeStartTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    RegisterLevelPlay();
    // The HUD reports how its level started.
    Seams::Get().analytics.track.Set([this](std::string_view event, const std::vector<TrackValue>& values) {
      // The first value carries the start type as an int; std::get throws if the event ever sends
      // another type there.
      if (event == "levelStart") starts.push_back(std::get<int>(values.at(0)));
    });
  }
  void TearDown() override {
    // A started level is still held by the static CurStageInst when the test body ends, so it is
    // destroyed before the base fixture goes. This also runs after tests in which no level came
    // up.
    LevelStage::DestroyWorld(false);
    HomeTest::TearDown();
  }
  LevelUIView* Hud() { return Manager().GetOpenWindow<LevelUIView>(); }
  std::vector<int> starts;
};

TEST_F(HomeStartTest, StartButtonPlaysTheLastLevelBehindTheCurtain) {
  HomeView* home = OpenHome();
  ASSERT_NE(UserModel::Inst().GetLevelData("1001"), nullptr) << "the built-in pack holds level 1001";
  // The window is destroyed during the start, so the raw pointer must not be used after the frames
  // below; the weak reference can still be asked whether it is gone.
  WeakRef<HomeView> ref(home);
  TapNode(At(home, "Panel/btn_start"));
  // The curtain is still falling: nothing has changed under it yet.
  EXPECT_EQ(LevelStage::CurStageInst, nullptr);
  EXPECT_TRUE(ref);
  engine().RunFrames(40);  // 0.35 s fade-in and then some, in real time
  ASSERT_NE(LevelStage::CurStageInst, nullptr);
  EXPECT_EQ(LevelStage::CurStageInst->curlevelData()->key, "1001");
  ASSERT_NE(Hud(), nullptr) << "the level comes up with its HUD";
  EXPECT_EQ(Hud()->mData->key, "1001");
  // Comparing the whole vector checks the start type and that there was just one start.
  EXPECT_EQ(starts, (std::vector<int>{static_cast<int>(StartType::Home)}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(Manager().GetOpenWindow<HomeView>(), nullptr);
}

TEST_F(HomeStartTest, DoubleTapStartsOneLevel) {
  HomeView* home = OpenHome();
  Node* start = At(home, "Panel/btn_start");
  // The point is taken once, so both taps land on the same spot whatever the first one sets off.
  Vec2 at = ScreenCentre(start);
  Tap(at);
  Tap(at);
  engine().RunFrames(60);
  EXPECT_EQ(starts.size(), 1u);
}

TEST_F(HomeStartTest, UnknownLastLevelStaysHomeWithAnError) {
  UserModel::Inst().SetLatelyLevel("1999");
  HomeView* home = OpenHome();
  LogCapture log;
  TapNode(At(home, "Panel/btn_start"));
  // The same 40 frames that bring a valid level up, so a missing stage means the start was refused
  // and is not merely late.
  engine().RunFrames(40);
  EXPECT_TRUE(log.Contains("level 1999 is not in the level pack"));
  EXPECT_EQ(LevelStage::CurStageInst, nullptr);
  EXPECT_NE(Manager().GetOpenWindow<HomeView>(), nullptr);
}

}  // namespace
}  // namespace bt::test
