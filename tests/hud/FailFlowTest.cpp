// A try that goes wrong, as the player sees it: the Duck falls off the screen
// and the restart says so over the curtain; the Duck comes to rest where it
// neither wins nor fails and the restart button asks to be pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/render/Image.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "level/GameState.h"
#include "platform/sound/Common.h"
#include "tests/hud/LevelFlowFixture.h"

namespace bt::test {
namespace {

/// A Duck with nothing under it: it falls off the bottom of the screen.
std::string FallingDuckLevel() {
  return R"({"tutorialHint":"","root":[{"sx":1.5,"sy":1.5,"r":0,"px":0,"py":0,"prefabType":"","type":"Duck"}]})";
}

class FailCueTest : public LevelFlowTest {
 protected:
  std::string LevelDocument(const std::string& key) override {
    return key == "1001" ? FallingDuckLevel() : FloorLevel();
  }
  static Node* Cue() { return UIManager::GetInst(false)->transitionCue; }
  static bool CueShown() { return Cue() && Cue()->ActiveInHierarchy(); }
  static bool CurtainUp() {
    ui::Image* c = UIManager::GetInst(false)->transitionImage;
    return c && c->node()->ActiveInHierarchy();
  }
  static bool FailClipPlayed() { return Common::SoundIds().count("clip:" + std::string(GameScene::kFailClip)) > 0; }
  /// Frames run until the condition holds (at most `max`), or -1.
  int FramesUntil(const std::function<bool()>& done, int max) {
    for (int f = 0; f < max; ++f) {
      if (done()) return f;
      Frames(1);
    }
    return done() ? max : -1;
  }
};

TEST_F(FailCueTest, LosingSaysTryAgainOverTheCurtainWithoutSlowingTheRestart) {
  LevelUIView* hud = Play("1001");
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(CueShown());
  LevelStage* first = Stage();
  ASSERT_GE(FramesUntil([&] { return first->gameState() == GameState::Fail; }, 240), 0) << "the Duck never fell out";

  // As the curtain starts to fall: the sound and the word.
  EXPECT_TRUE(CurtainUp());
  EXPECT_TRUE(FailClipPlayed());
  ASSERT_TRUE(CueShown());
  auto* word = Cue()->Find("Text")->GetComponent<ui::Text>();
  EXPECT_EQ(word->text, GameScene::kFailCue);

  // Half way down the curtain the word reads clearly over the darkening HUD.
  Frames(10);
  Image shot = Shoot("fail-cue.png");
  Vec2 centre = ScreenCentre(Cue());
  Rgba8 plate = shot.AtBottomUp(static_cast<int>(centre.x) - 150, static_cast<int>(centre.y));
  EXPECT_GT(plate.r, 220);
  EXPECT_GT(plate.g, 210) << "the word's plate is not darkened by the curtain";
  Rgba8 hint = shot.AtBottomUp(static_cast<int>(ScreenCentre(hud->hintBtn->node()).x) - 30,
                               static_cast<int>(ScreenCentre(hud->hintBtn->node()).y) + 30);
  EXPECT_LT(hint.r, 200) << "the HUD beneath is darkening";
  int orange = 0;
  Rect r = Cue()->GetComponent<ui::RectTransform>()->ScreenRect();
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
      Rgba8 c = shot.AtBottomUp(x, y);
      orange += c.r > 180 && c.g < 140 && c.b < 80;
    }
  EXPECT_GT(orange, 300) << "the letters of the word show";

  // The restart keeps the transition's own timing: the new level arrives
  // 0.35 s + 0.2 s after the loss and the curtain has gone 0.25 s later, the
  // word with it.
  WeakRef<LevelStage> old = first;
  int swap = FramesUntil([&] { return Stage() && !old; }, 120);
  EXPECT_NEAR((swap + 10) / 60.0f, UIManager::kFadeIn + UIManager::kBlackHold, 2 / 60.0f);
  ASSERT_NE(Hud(), nullptr);
  int lifted = FramesUntil([&] { return !CurtainUp(); }, 120);
  EXPECT_NEAR(lifted / 60.0f, UIManager::kFadeOut, 2 / 60.0f);
  EXPECT_FALSE(CueShown());
}

TEST_F(FailCueTest, TheRestartButtonRestartsWithoutTheLossCue) {
  LevelUIView* hud = Play("1002");
  TapPath(hud, "sp_top/an_restart/btn_restart");
  EXPECT_TRUE(CurtainUp());
  EXPECT_FALSE(CueShown());
  EXPECT_FALSE(FailClipPlayed());
  Seconds(1.0f);
  EXPECT_FALSE(CurtainUp());
  EXPECT_NE(Hud(), nullptr);
}

/// A floor with a cup on its left and the Duck at its right end, no tub:
/// water poured into the cup settles there, and the try can go nowhere.
std::string StallLevel() {
  return R"({"tutorialHint":"","root":[)"
         R"({"sx":30,"sy":1,"r":0,"px":0,"py":-6,"prefabType":"","type":"Primitives"},)"
         R"({"sx":0.6,"sy":4,"r":0,"px":-12,"py":-3.5,"prefabType":"Wall","type":"Primitives"},)"
         R"({"sx":0.6,"sy":4,"r":0,"px":-6,"py":-3.5,"prefabType":"Wall","type":"Primitives"},)"
         R"({"sx":1.5,"sy":1.5,"r":0,"px":10,"py":-4.6,"prefabType":"","type":"Duck"}]})";
}

class StallTest : public LevelFlowTest {
 protected:
  std::string LevelDocument(const std::string& key) override { return key == "1001" ? StallLevel() : FloorLevel(); }
  /// The restart button's width on screen, pixels.
  static float RestartWidth() {
    return Hud()->restartBtn->node()->GetComponent<ui::RectTransform>()->ScreenRect().width;
  }
  /// The narrowest and widest the restart button is drawn over `seconds`.
  std::pair<float, float> RestartSizeOver(float seconds) {
    float lo = 1e9f, hi = 0;
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      Frames(1);
      lo = std::min(lo, RestartWidth());
      hi = std::max(hi, RestartWidth());
    }
    return {lo, hi};
  }
  void Pour(Vec2 at, float seconds) {
    Input::Get().Press(at);
    Seconds(seconds);
    Input::Get().Release(at);
    Frames(1);
  }
};

TEST_F(StallTest, AStalledTryMakesTheRestartButtonPulseUntilTheNextTouch) {
  LevelUIView* hud = Play("1001");
  ASSERT_NE(hud, nullptr);
  const float rest = RestartWidth();

  // A level nobody has poured on yet is waiting for the player, not stuck.
  auto [lo0, hi0] = RestartSizeOver(6);
  EXPECT_FLOAT_EQ(hi0, rest) << "no pulse before any water";

  // Pour into the cup, far from the Duck: the water settles, nothing can happen.
  Pour({150, 500}, 0.5f);
  int waited = 0;
  while (!hud->nudge.Pulsing() && waited < 60 * 30) {
    Frames(1);
    ++waited;
  }
  ASSERT_TRUE(hud->nudge.Pulsing()) << "no pulse after 30 s of a standstill";
  EXPECT_GE(waited, static_cast<int>(RestartNudge::kStillTime * 60)) << "never before 4 s of stillness";
  auto [lo, hi] = RestartSizeOver(1.5f);
  EXPECT_GT(hi, rest * 1.1f) << "the button swells";
  EXPECT_NEAR(lo, rest, rest * 0.02f) << "and comes back to its size";
  Image shot = Shoot("restart-pulse.png");

  // The next touch stops it; a tap on the button itself restarts as ever.
  Input::Get().Press({600, 400});
  Frames(2);
  Input::Get().Release({600, 400});
  auto [lo2, hi2] = RestartSizeOver(1);
  EXPECT_FLOAT_EQ(hi2, rest) << "a touch anywhere stops the pulse";
  EXPECT_EQ(Stage()->gameState(), GameState::Starting);
}

TEST_F(StallTest, WaterStillFlowingOrAWinNeverPulses) {
  LevelUIView* hud = Play("1001");
  // The finger held down pours for 8 s: the water keeps moving.
  Input::Get().Press({150, 500});
  auto [lo, hi] = RestartSizeOver(8);
  Input::Get().Release({150, 500});
  EXPECT_FLOAT_EQ(hi, RestartWidth());
  EXPECT_FALSE(hud->nudge.Pulsing());
  // A won try is not stuck, however still it is.
  Stage()->SetGameState(GameState::Success);
  RestartSizeOver(1.9f);
  EXPECT_FALSE(hud->nudge.Pulsing());
}

}  // namespace
}  // namespace bt::test
