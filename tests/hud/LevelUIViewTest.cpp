// The HUD played by hand: pour with the finger and watch the gauge give up
// its stars; tap restart, back, hint and skip and see what the player sees
// next and what the game reports.
#include <gtest/gtest.h>

#include <memory>

#include "ads/ADSManager.h"
#include "ads/DesktopAdPresenter.h"
#include "content/ChapterTemplate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "level/GameState.h"
#include "mechanisms/hints/HintView.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/NimbusUtils.h"
#include "tests/hud/LevelFlowFixture.h"

namespace bt::test {
namespace {

class HudTest : public LevelFlowTest {
 protected:
  void SetUp() override {
    LevelFlowTest::SetUp();
    Seams::Get().screens.openLevelList.Set([this](const ChapterTemplate& c) { listsOpened.push_back(c.key); });
    ADSManager::ResetState();
  }
  void TearDown() override {
    LevelFlowTest::TearDown();
    ADSManager::ResetState();
    NimbusUtils::SetHost(std::make_unique<DesktopHost>());
  }
  static bool StarLit(LevelUIView* hud, int i) { return hud->stars[i]->Find("star")->ActiveSelf(); }
  /// The attempt's stars as the gauge shows them.
  static int LitStars(LevelUIView* hud) {
    int n = 0;
    for (int i = 0; i < 3; ++i) n += StarLit(hud, i) ? 1 : 0;
    return n;
  }
  /// Runs the level's hint flow through its curtain.
  void ThroughCurtain() { Seconds(1.0f); }

  std::vector<std::string> listsOpened;
};

TEST_F(HudTest, OpeningTheHudReportsTheStartCountsThePlayAndLaysTheGaugeOut) {
  LevelUIView* hud = Play("1012", StartType::Home);
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(TextOf(hud, "sp_top/tx_level"), "关卡 12");
  auto starts = Events("levelStart");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(std::get<int>(starts[0].values.at(0)), 1);
  EXPECT_EQ(UserModel::LSPlayLevelCount("1012"), 1);
  EXPECT_EQ(UserModel::LSPlayCount, 1);
  EXPECT_EQ(User().latelyLevel(), "1012");
  EXPECT_EQ(hud->curStarLevel, 3);
  EXPECT_EQ(Level("1012").starNum, 3);
  // "200+150+100": markers at 0, 1/4 and 1/2 of the bar, all lit, gauge full.
  float w = hud->starBarTrans->rect().width;
  const float share[] = {0, 0.25f, 0.5f};
  for (int i = 0; i < 3; ++i) {
    auto* rt = hud->stars[i]->GetComponent<ui::RectTransform>();
    EXPECT_NEAR(rt->anchoredPosition.x, w * share[i], 0.01f) << "marker " << i;
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, -20);
    EXPECT_TRUE(StarLit(hud, i));
  }
  EXPECT_FLOAT_EQ(hud->waterCountSlider->value(), 1);
}

TEST_F(HudTest, PouringDropsAStarAsTheWaterPassesEachThreshold) {
  LevelUIView* hud = Play("1012");  // 3 stars up to 100 drops, 2 up to 150, then 1
  PressWater();
  int seenTwo = 0, seenOne = 0;
  for (int frame = 0; frame < 600 && Water() <= 170; ++frame) {
    Frames(1);
    int water = Water();
    int expected = water <= 100 ? 3 : water <= 150 ? 2 : 1;
    ASSERT_EQ(hud->curStarLevel, expected) << "after " << water << " drops";
    ASSERT_EQ(LitStars(hud), expected) << "after " << water << " drops";
    ASSERT_EQ(Level("1012").starNum, expected);
    ASSERT_NEAR(hud->waterCountSlider->value(), std::max(0.0f, (200.0f - water) / 200.0f), 1e-5f);
    seenTwo += expected == 2;
    seenOne += expected == 1;
  }
  ReleaseWater();
  EXPECT_GT(Water(), 170) << "the finger poured too little to pass the thresholds";
  EXPECT_GT(seenTwo, 0);
  EXPECT_GT(seenOne, 0);
  // The last star stays whatever the water.
  EXPECT_FALSE(StarLit(hud, 1));
  EXPECT_FALSE(StarLit(hud, 2));
  EXPECT_TRUE(StarLit(hud, 0));
}

// The thresholds decide everything; drive the count directly over the
// boundaries a real pour might jump across.
TEST_F(HudTest, StarsFollowTheThresholdsOneStarPerDropAtMost) {
  struct Case {
    const char* thresholds;
    int water;
    int stars;
  };
  const Case cases[] = {
      {"600+500+400", 400, 3}, {"600+500+400", 401, 2}, {"600+500+400", 500, 2},
      {"600+500+400", 501, 1}, {"600+500+400", 5000, 1},
      // Equal thresholds: all markers at 0, one star per drop past them.
      {"500+500+500", 500, 3}, {"500+500+500", 501, 2}, {"500+500+500", 502, 1},
  };
  for (const Case& c : cases) {
    LevelTemplate row;
    row.key = "1001";
    row.index = 1;
    row.chapterId = "1001";
    row.starWaterCount = c.thresholds;
    LevelData data("1001", 0);
    data.baseData = &row;
    data.LevelJson = FloorLevel();
    LevelStage::Create(data);
    auto* hud = UIManager::OpenWindow<LevelUIView>(&data);
    ParticleGenerator& emitter = *ParticleGenerator::Inst;
    for (int n = 1; n <= c.water; ++n) {
      emitter.waterCount = n;
      emitter.WaterCountChange.Invoke();
    }
    EXPECT_EQ(hud->curStarLevel, c.stars) << c.thresholds << " after " << c.water;
    EXPECT_EQ(data.starNum, c.stars) << c.thresholds << " after " << c.water;
    if (std::string(c.thresholds) == "500+500+500") {
      for (Node* marker : hud->stars) EXPECT_FLOAT_EQ(marker->GetComponent<ui::RectTransform>()->anchoredPosition.x, 0);
    }
    hud->Close();
    LevelStage::DestroyWorld(false);
    Frames(1);
  }
}

TEST_F(HudTest, TheClockRunsInGameTimeAndTheGaugeStopsAtSuccess) {
  LevelUIView* hud = Play("1012");
  Seconds(1);
  EXPECT_NEAR(Level("1012").gameTime, 1.0f, 0.05f);
  Time::setTimeScale(0);
  Seconds(1);
  EXPECT_NEAR(Level("1012").gameTime, 1.0f, 0.05f) << "the clock stops with the game";
  Time::setTimeScale(1);

  Stage()->SetGameState(GameState::Success);
  EXPECT_FALSE(hud->group->interactable) << "the top bar is dead while the result window comes";
  ParticleGenerator::Inst->waterCount = 190;
  ParticleGenerator::Inst->WaterCountChange.Invoke();
  EXPECT_EQ(hud->curStarLevel, 3) << "a won level keeps its stars";
}

TEST_F(HudTest, RestartReportsTheAttemptAndPlaysTheLevelAgain) {
  WeakRef<LevelUIView> hud(Play("1012"));
  Seconds(0.5f);
  WeakRef<LevelStage> before(Stage());
  TapPath(hud.Get(), "sp_top/an_restart/btn_restart");
  auto ends = Events("levelEnd");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NEAR(std::get<float>(ends[0].values[0]), 0.55f, 0.1f);
  EXPECT_EQ(std::get<int>(ends[0].values[1]), 3);
  EXPECT_EQ(std::get<int>(ends[0].values[2]), 1);
  EXPECT_EQ(std::get<int>(ends[0].values[3]), 0);
  EXPECT_EQ(std::get<std::string>(ends[0].values[4]), "0;0");
  EXPECT_FALSE(hud->group->interactable) << "a second tap must not restart twice";

  Tap(ScreenCentre(hud->restartBtn->node()));
  Seconds(1);
  EXPECT_EQ(Events("levelEnd").size(), 1u);
  ASSERT_NE(Stage(), nullptr);
  EXPECT_EQ(before.Get(), nullptr) << "the old stage is gone";
  EXPECT_EQ(hud.Get(), nullptr) << "and so is its HUD";
  LevelUIView* again = Hud();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->group->interactable);
  EXPECT_EQ(std::get<int>(Events("levelStart").back().values[0]), static_cast<int>(StartType::Restart));
  EXPECT_EQ(UserModel::LSPlayLevelCount("1012"), 2);
}

TEST_F(HudTest, BackLeavesTheLevelForItsChaptersList) {
  LevelUIView* hud = Play("1012");
  GameScene::scene->latelyHintLevel = "1012";
  TapPath(hud, "sp_top/btn_stop");
  auto ends = Events("levelEnd");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(std::get<int>(ends[0].values[1]), 2);
  EXPECT_EQ(Stage(), nullptr);
  EXPECT_EQ(Hud(), nullptr);
  EXPECT_EQ(listsOpened, std::vector<std::string>{"1002"});
  EXPECT_EQ(GameScene::scene->latelyHintLevel, "");
}

TEST_F(HudTest, AFreeHintReplaysTheLevelWithItsHintAndASkipButton) {
  User().SetHintCount(2);
  LevelUIView* hud = Play("1003");
  EXPECT_FALSE(Shown(hud, "sp_top/HintBtn/video"));
  EXPECT_EQ(TextOf(hud, "sp_top/HintBtn/Num"), "2");
  EXPECT_FALSE(Shown(hud, "sp_top/SkipBtn"));
  TapPath(hud, "sp_top/HintBtn");
  ThroughCurtain();
  EXPECT_EQ(User().HintCount(), 2) << "levels 1 to 5 never spend a token";
  EXPECT_EQ(std::get<int>(Events("levelEnd").at(0).values[1]), 4);
  LevelUIView* after = Hud();
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, hud);
  EXPECT_NE(Window<HintView>(), nullptr);
  EXPECT_EQ(std::get<int>(Events("levelStart").back().values[0]), static_cast<int>(StartType::HintRestart));
  EXPECT_FALSE(Shown(after, "sp_top/HintBtn"));
  ASSERT_TRUE(Shown(after, "sp_top/SkipBtn"));

  // Skip wins at once, with the stars the attempt holds.
  TapPath(after, "sp_top/SkipBtn");
  EXPECT_EQ(Window<HintView>(), nullptr);
  EXPECT_EQ(Stage()->gameState(), GameState::Success);
}

TEST_F(HudTest, LeavingAfterAHintBringsTheHintButtonBack) {
  LevelUIView* hud = Play("1003");
  TapPath(hud, "sp_top/HintBtn");
  ThroughCurtain();
  TapPath(Hud(), "sp_top/btn_stop");
  LevelUIView* again = Play("1003");
  EXPECT_TRUE(Shown(again, "sp_top/HintBtn"));
  EXPECT_FALSE(Shown(again, "sp_top/SkipBtn"));
}

TEST_F(HudTest, PastLevelFiveAHintCostsATokenOrAWatchedVideo) {
  auto owned = std::make_unique<DesktopHost>();
  DesktopHost* host = owned.get();
  NimbusUtils::SetHost(std::move(owned));
  host->scriptedAdSeconds = 0.2f;
  ADSManager::useDesktopPresenter = false;
  Node* ads = Node::Create("Ads");
  ads->AddComponent<ADSManager>();

  // A token pays.
  User().SetHintCount(1);
  TapPath(Play("1007"), "sp_top/HintBtn");
  ThroughCurtain();
  EXPECT_EQ(User().HintCount(), 0);
  EXPECT_NE(Window<HintView>(), nullptr);
  TapPath(Hud(), "sp_top/btn_stop");
  Frames(2);

  // No token: the video badge shows; a video closed early gives nothing.
  LevelUIView* hud = Play("1007");
  EXPECT_TRUE(Shown(hud, "sp_top/HintBtn/video"));
  host->videoWatched = false;
  TapPath(hud, "sp_top/HintBtn");
  Seconds(1.5f);
  EXPECT_EQ(Window<HintView>(), nullptr);
  EXPECT_EQ(Hud(), hud);
  EXPECT_TRUE(Events("levelEnd").size() == 2u) << "only the first hint and the way out were reported";

  // A video watched to the end shows the hint.
  host->videoWatched = true;
  TapPath(hud, "sp_top/HintBtn");
  Seconds(1.5f);
  EXPECT_NE(Window<HintView>(), nullptr);
  EXPECT_EQ(User().HintCount(), 0);
  ADSManager::useDesktopPresenter = true;
}

// The rewarded video's cancel button lies right over the hint button, where
// the skip button shows after the hint restart. A player who reaches for the
// cancel button as the video ends must not skip the level by it.
TEST_F(HudTest, TapsAimedAtTheEndingHintVideoNeverSkipTheLevel) {
  NimbusUtils::SetHost(std::make_unique<DesktopHost>());
  Node* ads = Node::Create("Ads");
  ads->AddComponent<ADSManager>();
  auto* presenter = ads->GetComponentInChildren<DesktopAdPresenter>();
  ASSERT_NE(presenter, nullptr);
  LevelUIView* hud = Play("1007");
  Vec2 spot = ScreenCentre(hud->hintBtn->node());
  TapPath(hud, "sp_top/HintBtn");
  ASSERT_TRUE(presenter->VideoShown());
  Node* cancel = presenter->node()->Find("Video/Cancel");
  ASSERT_TRUE(cancel->GetComponent<ui::RectTransform>()->ScreenRect().Contains(spot)) << "the two buttons overlap";

  // In its last second the finger goes down on the cancel button and stays
  // there while the video ends by itself.
  for (int f = 0; f < 600 && presenter->SecondsLeft() > 1; ++f) Frames(1);
  Input::Get().Press(spot);
  for (int f = 0; f < 120 && presenter->VideoShown(); ++f) Frames(1);
  ASSERT_FALSE(presenter->VideoShown());
  Frames(3);
  Input::Get().Release(spot);
  // The hint restart's curtain; as it lifts, the skip button shows at the spot.
  UIManager* manager = UIManager::GetInst(false);
  for (int f = 0; f < 120 && manager->transitionImage->node()->ActiveSelf(); ++f) Frames(1);
  ASSERT_NE(Window<HintView>(), nullptr);
  ASSERT_TRUE(Shown(Hud(), "sp_top/SkipBtn"));
  ASSERT_TRUE(Hud()->skipBtn->node()->GetComponent<ui::RectTransform>()->ScreenRect().Contains(spot));
  // The player taps again, still meaning to close the video.
  Tap(spot);
  EXPECT_EQ(Stage()->gameState(), GameState::Starting) << "a tap meant for the video skipped the level";
  EXPECT_NE(Window<HintView>(), nullptr);

  // A moment later the skip button is a button like any other.
  Seconds(0.5f);
  TapPath(Hud(), "sp_top/SkipBtn");
  EXPECT_EQ(Stage()->gameState(), GameState::Success);
}

}  // namespace
}  // namespace bt::test
