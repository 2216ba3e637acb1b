// The game-scene controller: camera fit and screen corners, the out-of-world
// catcher, the back key, and the road of a level from the first drop of
// water to the result window or the automatic restart.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/Seams.h"
#include "tests/water/WaterPlay.h"
#include "water/Duck.h"
#include "water/DuckAnimator.h"
#include "windows/QuitView.h"
#include "windows/UIManager.h"

namespace bt::test {
namespace {

// Replaces four seams with recorders, so a test can see which HUD and result calls the controller
// makes without any real window opening. Tests that play several levels read hudOpened in order:
// entry 0 is the first start, later entries are restarts or next levels.
class GameSceneTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    Seams& s = Seams::Get();
    s.hud.openLevelUIView.Set([this](LevelData&, StartType t) { hudOpened.push_back(t); });
    s.hud.closeLevelUIView.Set([this] { ++hudClosed; });
    s.screens.openResultView.Set([this](LevelData& d) { results.push_back({"ResultView", Time::time()}); });
    s.screens.openThreeStarView.Set([this](LevelData& d) { results.push_back({"ThreeStarView", Time::time()}); });
  }
  void TearDown() override {
    // The screen size outlives a test, and the camera test ends at 1080 x 2340, so the design size
    // is put back before the base teardown runs.
    Screen::SetSize(768, 1024);
    PlayTest::TearDown();
  }
  /// Frames until the condition holds, or -1.
  int FramesUntil(const std::function<bool()>& done, int max) {
    // The condition is checked before each frame, so 0 means it held already. The extra check
    // after the loop counts the last frame too: with max 60, up to 60 frames run and 61 checks are
    // made.
    for (int f = 0; f < max; ++f) {
      if (done()) return f;
      engine().Frame();
    }
    return done() ? max : -1;
  }

  std::vector<StartType> hudOpened;
  int hudClosed = 0;
  struct Result {
    std::string window;
    float at;
  };
  std::vector<Result> results;
};

TEST_F(GameSceneTest, TheCameraFitsTheDesignWidthAndTheCornersAreWidenedByOneUnit) {
  struct Case {
    int w, h;
    // Expected half-height of the view. Shapes narrower than 3:4 grow it to keep the half-width at
    // 15: 1080 / 1920 is 0.5625, so 0.75 / 0.5625 * 20 = 26.67, and 26.67 * 0.5625 = 15. Wider
    // shapes such as 1024 x 768 keep 20 and simply see more at the sides.
    float size;
  } cases[] = {{768, 1024, 20}, {1080, 1920, 0.75f / 0.5625f * 20}, {1024, 768, 20}, {1080, 2340, 0.75f / (1080.0f / 2340) * 20}};
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    PBase::MainCameraAdjust();
    Camera* cam = Camera::main();
    EXPECT_NEAR(cam->orthographicSize, c.size, 1e-3f) << c.w << "x" << c.h;
    float halfW = cam->orthographicSize * static_cast<float>(c.w) / static_cast<float>(c.h);
    EXPECT_NEAR(PBase::ScreenLeftDown.x, -halfW - 1, 1e-3f);
    EXPECT_NEAR(PBase::ScreenLeftDown.y, -c.size - 1, 1e-3f);
    EXPECT_NEAR(PBase::ScreenRightUp.x, halfW + 1, 1e-3f);
    EXPECT_NEAR(PBase::ScreenRightUp.y, c.size + 1, 1e-3f);
  }
}

TEST_F(GameSceneTest, ALevelObjectFallingOutOfTheWorldIsDestroyedFiveUnitsBelowTheView) {
  Node* catcher = GameScene::scene->node()->FindChild("DestroyOutScreen");
  ASSERT_NE(catcher, nullptr);
  EXPECT_NEAR(catcher->Position().x, -15, 1e-3f) << "the 1000-unit strip is centred on the view's left edge";
  // The view's bottom edge is at -20, and the strip lies five units below it.
  EXPECT_NEAR(catcher->Position().y, -25, 1e-3f);

  Play(Doc({Rec("Primitives", 2, 0, 1, 1, 0, "Box")}));
  WeakRef<Node> box = Find("PrimitivesBox");
  ASSERT_TRUE(box);
  float lowest = 0;
  int frames = FramesUntil([&] {
    // The weak reference goes null once the box is destroyed, so the height is sampled while it
    // lives; the last sample shows where it was caught.
    if (box) lowest = box->Position().y;
    return !box;
  }, 240);
  ASSERT_GE(frames, 0) << "the box was never caught";
  EXPECT_LT(lowest, -23.5f);
  EXPECT_GT(lowest, -25.5f);
  // Losing an ordinary object does not fail the level, unlike losing the duck.
  EXPECT_EQ(LevelStage::CurStageInst->gameState(), GameState::Starting);
}

TEST_F(GameSceneTest, PressingBackTwiceOpensOneQuitWindow) {
  Input::Get().KeyPress(Key::Back);
  Hold(2);
  UIManager* manager = UIManager::GetInst(false);
  ASSERT_NE(manager->GetOpenWindow<QuitView>(), nullptr);
  Input::Get().KeyPress(Key::Back);
  Hold(2);
  // Counts through the whole list, because GetOpenWindow returns a single window and could not
  // reveal a second one.
  int open = 0;
  for (auto& v : manager->viewList)
    if (v && dynamic_cast<QuitView*>(v.Get())) ++open;
  EXPECT_EQ(open, 1);
}

TEST_F(GameSceneTest, TheDuckLeavingTheScreenFailsAndTheLevelRestartsBehindTheBlack) {
  LevelStage* first = Play(Doc({Rec("Duck", 0, 0)}));
  // The restart destroys this stage. The weak reference reports that moment, while the raw pointer
  // may be followed only until then.
  WeakRef<LevelStage> old = first;
  int frames = FramesUntil([&] { return first->gameState() == GameState::Fail; }, 240);
  ASSERT_GE(frames, 0);
  Duck* duck = first->GameObjParent->FindChild("Duck")->GetComponent<Duck>();
  // With a half-height of 20 the widened edge is at -21, so the duck must be caught between -21.5
  // and -20.5.
  EXPECT_LT(duck->node()->Position().y, PBase::ScreenLeftDown.y + 0.5f) << "it fails just past the widened edge";
  EXPECT_GT(duck->node()->Position().y, PBase::ScreenLeftDown.y - 0.5f);
  EXPECT_EQ(Time::timeScale(), 0) << "the curtain comes down with the game clock stopped";
  EXPECT_EQ(LevelStage::CurStageInst, first) << "the old level stays on screen while the curtain falls";

  // 0.35 s of curtain, 0.2 s held, then the new level as it lifts.
  int black = FramesUntil([&] { return LevelStage::CurStageInst && !old; }, 60);
  ASSERT_GE(black, 0);
  // Measured in frames because the game clock stands still behind the curtain. 0.35 + 0.2 s is 33
  // frames, and the tolerance allows about three either way.
  EXPECT_NEAR(black / 60.0f, UIManager::kFadeIn + UIManager::kBlackHold, 0.05f);
  EXPECT_EQ(hudClosed, 1);
  // One opening from the first start and one from the restart.
  ASSERT_EQ(hudOpened.size(), 2u);
  EXPECT_EQ(hudOpened[1], StartType::LevelAutoRestart);
  LevelStage* again = LevelStage::CurStageInst;
  EXPECT_EQ(again->gameState(), GameState::Starting);
  // Compares addresses: the restart reuses the very same level data object.
  EXPECT_EQ(again->curlevelData(), &Data());
  ASSERT_NE(again->GameObjParent->FindChild("Duck"), nullptr);
  EXPECT_NEAR(again->GameObjParent->FindChild("Duck")->Position().y, 0, 0.1f) << "the duck is back at its start";
  Hold(30);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(GameSceneTest, WaterPushesTheDuckIntoTheTubAndTheResultOpensTwoSecondsLater) {
  // A ledge sloping down to the right, the duck near its end, the tub below
  // where the washed-off duck comes down.
  LevelStage* stage = Play(Doc({Rec("Primitives", -4, 0, 8, 0.5f, 350), Rec("Duck", -1.2f, 0.9f),
                                Rec("Bathtub", 4, -6)}));
  // The star count decides which window follows the win: three leads to ResultView, two to
  // ThreeStarView as in the next test.
  Data().starNum = 3;
  Press({-3.5f, 0});
  // Waits for any end of play, not just success, so a failed duck stops the wait at once and shows
  // up in the state check below.
  int frames = FramesUntil([&] { return stage->gameState() != GameState::Starting; }, Frames(8));
  Release();
  ASSERT_GE(frames, 0) << "the duck never reached the tub";
  ASSERT_EQ(stage->gameState(), GameState::Success);
  float wonAt = Time::time();
  Node* tub = stage->GameObjParent->FindChild("Bathtub");
  EXPECT_TRUE(tub->FindChild("qipao")->ActiveSelf()) << "bubbles rise in the tub";
  EXPECT_EQ(stage->GameObjParent->FindChild("Duck")->GetComponent<DuckAnimator>()->CurrentState(), "DuckSucess");

  // The two waits straddle the two-second delay: nothing may have opened after 1.9 s, and exactly
  // one window after 2.1 s. The recorded time then pins the delay to 0.02 s, little more than one
  // frame.
  Hold(Frames(1.9f));
  EXPECT_TRUE(results.empty());
  Hold(Frames(0.2f));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].window, "ResultView");
  EXPECT_NEAR(results[0].at - wonAt, GameScene::kResultDelay, 0.02f);
  // The stage is already gone when the window opens, so the stage pointer must not be used from
  // here on.
  EXPECT_EQ(LevelStage::CurStageInst, nullptr);
  EXPECT_EQ(hudClosed, 1);
}

TEST_F(GameSceneTest, AWinWithFewerThanThreeStarsOffersTheThreeStarVideo) {
  LevelStage* stage = Play(Doc({Rec("Duck", 0, 0), Rec("Bathtub", 0, -3)}));
  Data().starNum = 2;
  ASSERT_GE(FramesUntil([&] { return stage->gameState() == GameState::Success; }, 120), 0);
  Hold(Frames(2.1f));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].window, "ThreeStarView");
}

TEST_F(GameSceneTest, ADuckReachingTheTubAfterFailingDoesNotWin) {
  // A preview stage (no level data): its fail changes only the state, no restart.
  LevelStage* stage = LevelStage::Create(Doc({Rec("Duck", 0, 0), Rec("Bathtub", 0, -3)})).stage;
  // Set before any frame runs, so the duck drops towards the tub directly below it with the level
  // already failed.
  stage->SetGameState(GameState::Fail);
  Hold(Frames(0.3f));
  EXPECT_EQ(stage->gameState(), GameState::Fail);
  // Longer than the delay after a win, so a result scheduled by mistake would have been recorded
  // by now.
  Hold(Frames(3));
  EXPECT_TRUE(results.empty());
}

TEST_F(GameSceneTest, WithoutAResultWindowTheGradeIsKeptAndPlayGoesOn) {
  // Takes away the recorders from SetUp, leaving the controller no window to hand the result to.
  Seams::Get().screens.openResultView.Clear();
  Seams::Get().screens.openThreeStarView.Clear();
  ASSERT_NE(UserModel::Inst().GetLevelData("1001"), nullptr) << "the built-in pack holds 1001";
  LevelStage* stage = Play(Doc({Rec("Duck", 0, 0), Rec("Bathtub", 0, -3)}));
  WeakRef<LevelStage> old = stage;
  Data().starNum = 2;
  ASSERT_GE(FramesUntil([&] { return stage->gameState() == GameState::Success; }, 120), 0);
  // Four seconds cover the result delay and the change of level. Both conditions are needed: the
  // old stage must be gone and a new one must stand in its place.
  ASSERT_GE(FramesUntil([&] { return !old && LevelStage::CurStageInst; }, Frames(4)), 0);
  EXPECT_EQ(UserModel::Inst().GetLevelData("1001")->passGrade(), 2);
  EXPECT_EQ(LevelStage::CurStageInst->gameState(), GameState::Starting);
  ASSERT_FALSE(hudOpened.empty());
  EXPECT_EQ(hudOpened.back(), StartType::LevelNext);
}

}  // namespace
}  // namespace bt::test
