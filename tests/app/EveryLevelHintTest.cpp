// The hint of every shipped level, asked for and followed the way a player
// does: tap the hint button, wait for the finger, hold where it points for as
// long as it says (or tap what it points at), and see the duck home. The
// finger must point into the level the player sees, never under the HUD's
// bar or the ad banner, on a portrait and a landscape screen; a pour step
// leaves the game running and ends at the player's touch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ads/ADSManager.h"
#include "ads/AdsCommon.h"
#include "app/game/GameSetup.h"
#include "app/windows/GameWindows.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "format/HintScript.h"
#include "hud/LevelUIView.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "mechanisms/InteractObj.h"
#include "mechanisms/LevelObjectPicker.h"
#include "mechanisms/hints/HintView.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/NimbusUtils.h"
#include "profile/UserModel.h"
#include "scene/GameScene.h"
#include "tests/app/ShippedGame.h"
#include "tests/mechanisms/FingerOnScreen.h"
#include "tests/support/TestEngine.h"
#include "water/ParticleGenerator.h"
#include "windows/UIManager.h"

namespace bt::test {
namespace {

struct Shape {
  const char* name;
  int w, h;
};

// The shipped game with its level pack, the banner up, on one screen shape.
class HintedGame : public ShippedGameTest {
 protected:
  HintedGame(Shape s, int level) : shape(s), key(std::to_string(level)) {}

  void SetUp() override {
    ShippedGameTest::SetUp();
    StartShippedGame(shape.w, shape.h);
    if (HasFatalFailure()) return;
    // Past level five a hint costs a token: the player has plenty.
    UserModel::Inst().SetHintCount(100);
  }

  static UIManager* Manager() { return UIManager::GetInst(false); }
  static LevelUIView* Hud() { return Manager()->GetOpenWindow<LevelUIView>(); }
  static HintView* Hint() { return Manager()->GetOpenWindow<HintView>(); }
  static Rect Px(Node* n) { return n->GetComponent<ui::RectTransform>()->ScreenRect(); }
  static Vec2 Centre(Node* n) {
    Rect r = Px(n);
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  static bool Shown(Node* n) { return n && n->ActiveInHierarchy(); }
  void Frames(int n) { engine().RunFrames(n); }
  int FramesUntil(const std::function<bool()>& done, int max) {
    for (int f = 0; f < max; ++f) {
      if (done()) return f;
      Frames(1);
    }
    return done() ? max : -1;
  }
  static int Water() { return ParticleGenerator::Inst ? ParticleGenerator::Inst->WaterCount() : 0; }
  const Shape shape;
  const std::string key;
  void Tap(Vec2 at) {
    Input::Get().Press(at);
    Frames(1);
    Input::Get().Release(at);
    Frames(1);
  }

  /// Starts the level from its list and asks for its hint: the level plays
  /// again behind the curtain with the hint display open.
  void AskForTheHint(const std::string& key) {
    LevelData* data = UserModel::Inst().GetLevelData(key);
    ASSERT_NE(data, nullptr) << key;
    // As from the level list: the home window the game opened first is gone.
    Manager()->CloseAllWindow();
    GameScene::scene->PlayLevel(*data, StartType::LevelList);
    ASSERT_GE(FramesUntil([] { return Hud() && !Manager()->transitionImage->node()->ActiveInHierarchy(); }, 180), 0);
    Node* button = Hud()->node()->Find("sp_top/HintBtn");
    ASSERT_TRUE(Shown(button));
    Tap(Centre(button));
    ASSERT_GE(FramesUntil([] { return Hint() && !Manager()->transitionImage->node()->ActiveInHierarchy(); }, 180), 0)
        << "no hint display after the hint button";
  }

  /// Where the finger points, checked against what the player sees: inside
  /// the screen, below the HUD's bar, above the banner, over the step's point.
  Vec2 CheckFinger(HintView* view, const HintStep& step) {
    Vec2 at = Centre(view->finger);
    const Shape s = shape;
    EXPECT_GT(at.x, 0);
    EXPECT_LT(at.x, s.w);
    LevelUIView* hud = Hud();
    Node* top = hud ? hud->node()->Find("sp_top") : nullptr;
    EXPECT_NE(top, nullptr) << "no HUD over the hint";
    Rect bar = top ? Px(top) : Rect{0, static_cast<float>(s.h), 0, 0};
    EXPECT_LT(at.y, bar.y) << "the finger is under the HUD's bar";
    EXPECT_GT(at.y, AdsCommon::GetAdsRealSize().y) << "the finger is under the banner";
    Vec3 want = Camera::main()->WorldToScreenPoint({step.at.x, step.at.y, 0});
    EXPECT_NEAR(at.x, want.x, 1.5f);
    EXPECT_NEAR(at.y, want.y, 1.5f);
    // The hand points at the spot from beside it, whole on the screen.
    EXPECT_FALSE(HandCovers(view->fingerImage, want.xy())) << "the hand covers the point to touch";
    Rect hand = HandBox(view->fingerImage);
    EXPECT_GT(hand.width, 0) << "no hand drawn";
    EXPECT_GE(hand.x, 0) << "the hand is cut at the left";
    EXPECT_LE(hand.xMax(), s.w) << "the hand is cut at the right";
    EXPECT_GE(hand.y, 0) << "the hand is cut at the bottom";
    EXPECT_LE(hand.yMax(), s.h) << "the hand is cut at the top";
    return at;
  }
};

class EveryLevelHint : public HintedGame, public ::testing::WithParamInterface<std::tuple<Shape, int>> {
 protected:
  EveryLevelHint() : HintedGame(std::get<0>(GetParam()), std::get<1>(GetParam())) {}
};

TEST_P(EveryLevelHint, TheFingerShowsEachStepInsideTheLevelAndThePlayerCanFollowIt) {
  LogCapture log;
    AskForTheHint(key);
    if (HasFatalFailure()) return;
    WeakRef<HintView> open(Hint());
    ASSERT_TRUE(open);
    ASSERT_NE(LevelStage::CurStageInst, nullptr);
    auto steps = HintScript::Parse(LevelStage::CurStageInst->HintStr);
    ASSERT_TRUE(steps) << steps.error();
    ASSERT_FALSE(steps->empty()) << "the level has no hint";
    float shownAt = 0;
    for (size_t i = 0; i < steps->size(); ++i) {
      const HintStep& step = (*steps)[i];
      SCOPED_TRACE("step " + std::to_string(i));
      ASSERT_TRUE(open) << "the hint display closed before its last step";
      HintView* view = open.Get();
      int wait = static_cast<int>(std::lround((step.time - shownAt) * 60)) + 30;
      ASSERT_GE(FramesUntil([&] { return view->CurrentStep() == static_cast<int>(i) && Shown(view->finger); }, wait), 0)
          << "the finger never showed";
      shownAt = step.time;
      Vec2 at = CheckFinger(view, step);
      if (step.kind == HintStep::Kind::Pour) {
        EXPECT_EQ(Time::timeScale(), 1) << "a pour step leaves the game running";
        EXPECT_TRUE(Shown(view->hold));
        Rect plate = Px(view->hold);
        EXPECT_GE(plate.x, 0) << "the hold plate is cut at the left";
        EXPECT_LE(plate.xMax(), shape.w) << "the hold plate is cut at the right";
        Rect hand = HandBox(view->fingerImage);
        bool apart = plate.xMax() <= hand.x || hand.xMax() <= plate.x || plate.yMax() <= hand.y ||
                     hand.yMax() <= plate.y;
        EXPECT_TRUE(apart) << "the hold plate lies on the hand";
        int before = Water();
        Input::Get().Press(at);
        Frames(1);
        EXPECT_FALSE(Shown(view->finger)) << "the touch ends the pour step";
        int hold = static_cast<int>(std::lround(step.holdSeconds * 60));
        Frames(hold / 2);
        EXPECT_GT(Water(), before) << "holding at the finger pours water";
        Frames(hold - 1 - hold / 2);
        Input::Get().Release(at);
        Frames(1);
      } else {
        EXPECT_EQ(Time::timeScale(), 0) << "a tap step freezes the game";
        WeakRef<InteractObj> target(view->Target());
        ASSERT_TRUE(target) << "nothing to tap";
        Tap(at);
        EXPECT_TRUE(!target || target->IsBroken()) << "the tap at the finger breaks what it points at";
        EXPECT_EQ(Time::timeScale(), 1) << "the tap on the target lets the game run on";
      }
    }
    EXPECT_TRUE(open && open->IsDone());
    EXPECT_FALSE(log.Contains("HintView")) << "the hint display reported a problem";
    EXPECT_FALSE(log.Contains("该关没有提示"));
}

// Level 16 as a player meets its hint: the finger shows where to pour and
// for how long while the level goes on, the touch takes it away and the
// water flows; then the game stops with the finger on the balloon to pop.
class BalloonLevelHint : public HintedGame {
 protected:
  BalloonLevelHint() : HintedGame({"Portrait3x4", 768, 1024}, 1016) {}
};

// Follows the level's own script (a pour, then a tap on the balloon), made
// from its stored plan, so a better plan changes the numbers, not the test.
TEST_F(BalloonLevelHint, PourWhereTheFingerSaysThenPopTheBalloon) {
  AskForTheHint(key);
  if (HasFatalFailure()) return;
  auto steps = HintScript::Parse(LevelStage::CurStageInst->HintStr);
  ASSERT_TRUE(steps) << steps.error();
  ASSERT_EQ(steps->size(), 2u) << LevelStage::CurStageInst->HintStr;
  const HintStep pourStep = (*steps)[0], tapStep = (*steps)[1];
  ASSERT_EQ(pourStep.kind, HintStep::Kind::Pour);
  ASSERT_EQ(tapStep.kind, HintStep::Kind::Tap);
  HintView* view = Hint();
  LevelUIView* hud = Hud();
  EXPECT_TRUE(Shown(hud->node()->Find("sp_top/SkipBtn"))) << "after a hint the level can be skipped";
  ASSERT_GE(FramesUntil([&] { return Shown(view->finger); }, 10), 0);
  Vec3 pour = Camera::main()->WorldToScreenPoint({pourStep.at.x, pourStep.at.y, 0});
  Vec2 at = Centre(view->finger);
  EXPECT_NEAR(at.x, pour.x, 1.5f);
  EXPECT_NEAR(at.y, pour.y, 1.5f);
  ASSERT_TRUE(Shown(view->hold));
  char hold[32];
  std::snprintf(hold, sizeof hold, "按住 %.1f 秒", pourStep.holdSeconds);
  EXPECT_EQ(view->holdText->text, hold);

  // Not frozen: the level's clock runs while the finger waits.
  float clock = hud->mData->gameTime;
  Frames(60);
  EXPECT_GT(hud->mData->gameTime, clock + 0.9f);
  EXPECT_TRUE(Shown(view->finger)) << "the finger waits for the player";

  const int holdFrames = static_cast<int>(std::lround(pourStep.holdSeconds * 60));
  Input::Get().Press(at);
  Frames(1);
  EXPECT_FALSE(Shown(view->finger)) << "the touch ends the pour step";
  Frames(holdFrames - 1);
  EXPECT_GT(Water(), 10) << "the water flows where the finger was";
  Input::Get().Release(at);
  Frames(1);

  // The tap comes as long after the touch as the script says.
  const int tapAfter = static_cast<int>(std::lround((tapStep.time - pourStep.time) * 60));
  ASSERT_GE(FramesUntil([&] { return Shown(view->finger); }, tapAfter + 5), 0) << "then the balloon";
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(Shown(view->hold));
  Vec3 balloon = Camera::main()->WorldToScreenPoint({tapStep.at.x, tapStep.at.y, 0});
  EXPECT_NEAR(Centre(view->finger).x, balloon.x, 1.5f);
  EXPECT_NEAR(Centre(view->finger).y, balloon.y, 1.5f);
  Tap(Centre(view->finger));
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(Shown(view->finger));
  EXPECT_TRUE(view->IsDone());
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelHint,
                         ::testing::Combine(::testing::Values(Shape{"Portrait3x4", 768, 1024},
                                                              Shape{"Landscape16x9", 1280, 720}),
                                            ::testing::Range(1001, 1021)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace bt::test
