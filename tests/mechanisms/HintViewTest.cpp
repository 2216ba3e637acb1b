// The hint display played as a player meets it: the game runs, freezes with
// a finger over the next breakable object, and only that object takes a tap.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "mechanisms/InteractObj.h"
#include "mechanisms/hints/HintView.h"
#include "tests/mechanisms/FingerOnScreen.h"
#include "tests/mechanisms/HintFixture.h"
#include "windows/UGUIEvent.h"

namespace bt::test {
namespace {

// Plays hint scripts against small levels and checks when the finger appears, where it points, and
// which taps the level accepts. ThreeTargets loads the objects together with a script, Open shows
// the hint window, and the tests then alternate running time with taps. Tap steps freeze the game
// through the global time scale until their target is tapped, while pour steps leave it running
// and end at a touch. The stage has to be loaded before the window opens, since the window takes
// its script from it. The later tests measure the drawn hand and hold plate in screen pixels.
class HintViewTest : public HintStageTest {
 protected:
  /// Three breakable objects: left (-3, 0), right (3, 0), top (0, 5).
  LevelStage* ThreeTargets(const std::string& hint) {
    // Tests fetch these by index in the order written: 0 is left, 1 is right, 2 is top.
    return Play(Document(Breakable(-3, 0) + "," + Breakable(3, 0) + "," + Breakable(0, 5), hint));
  }
  HintView* Open() { return UIManager::OpenWindow<HintView>(); }
  // Asking for activity in the hierarchy means that a finger under a hidden parent also counts as
  // not shown.
  bool FingerShown(HintView* v) { return v->finger && v->finger->ActiveInHierarchy(); }
  // An object that is broken but still waiting to be destroyed already counts as gone, as does a
  // null one.
  bool Alive(InteractObj* obj) { return obj && !obj->IsBroken() && !obj->node()->IsDestroyPending(); }
};

TEST_F(HintViewTest, StepsWaitRunningTimeFreezeAndFreeOnlyTheirTarget) {
  LevelStage* stage = ThreeTargets("2:(-2.6,0.4)+5:(3,0)");
  // Weak references are needed because a tapped object is destroyed during the test; they then
  // turn false instead of dangling.
  WeakRef<InteractObj> left(Obj<InteractObj>(stage, 0)), right(Obj<InteractObj>(stage, 1)),
      top(Obj<InteractObj>(stage, 2));
  HintView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->hintArr.size(), 2u);

  RunSeconds(1.9f);
  EXPECT_FALSE(FingerShown(view)) << "the first step waits 2 s of play";
  EXPECT_EQ(Time::timeScale(), 1);
  Tap({0, 5});
  EXPECT_TRUE(Alive(top.Get())) << "the player's own taps are ignored while the hint runs";

  RunSeconds(0.2f);
  ASSERT_TRUE(FingerShown(view));
  EXPECT_EQ(Time::timeScale(), 0) << "the game is frozen while the finger shows";
  // The script point is (-2.6, 0.4), not the object's centre. The left object is about 0.57 away,
  // the top one 5.3 and the right one 5.6, so left is chosen.
  EXPECT_EQ(view->Target(), left.Get()) << "the nearest breakable object";

  // The finger sits over the step's point on the screen.
  Vec3 want = Camera::main()->WorldToScreenPoint({-2.6f, 0.4f, 0});
  Vec2 at = ScreenCentre(view->finger);
  EXPECT_NEAR(at.x, want.x, 1.5f);
  EXPECT_NEAR(at.y, want.y, 1.5f);

  Tap({3, 0});
  Tap({0, 5});
  EXPECT_TRUE(Alive(right.Get()) && Alive(top.Get())) << "only the target may be tapped";
  EXPECT_EQ(Time::timeScale(), 0);

  RunSeconds(2);  // frozen: the next step's wait does not run
  Tap({-3, 0});
  EXPECT_FALSE(left) << "the target breaks as usual";
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(FingerShown(view));

  // Script times count from the start, so the wait between steps is their difference, 5 - 2 = 3 s.
  // At 2.9 s the finger is still hidden and 0.2 s later it is up. The two seconds spent frozen
  // before the tap must not shorten this.
  RunSeconds(2.9f);
  EXPECT_FALSE(FingerShown(view)) << "the second step comes 3 s after the first tap";
  RunSeconds(0.2f);
  ASSERT_TRUE(FingerShown(view));
  EXPECT_EQ(view->Target(), right.Get());
  Tap({3, 0});
  EXPECT_FALSE(right);
  // The script being done does not lift the tap restriction; that lasts for as long as the window
  // is open.
  EXPECT_TRUE(view->IsDone());
  Tap({0, 5});
  EXPECT_TRUE(Alive(top.Get())) << "after the last step the others still ignore taps";
}

TEST_F(HintViewTest, TwoStepsAtOneTimeShowTheSecondRightAfterTheFirstTap) {
  LevelStage* stage = ThreeTargets("1:(-3,0)+1:(3,0)");
  WeakRef<InteractObj> right(Obj<InteractObj>(stage, 1));
  HintView* view = Open();
  RunSeconds(1.1f);
  ASSERT_EQ(view->CurrentStep(), 0);
  // Both steps are due at 1 s, but the frozen clock keeps the second from replacing the first,
  // however long the player waits.
  RunSeconds(1);
  EXPECT_EQ(view->CurrentStep(), 0) << "the second step waits for the first tap";
  Tap({-3, 0});  // press, release: the second frame already runs the game again
  EXPECT_EQ(view->CurrentStep(), 1);
  EXPECT_TRUE(FingerShown(view));
  EXPECT_EQ(view->Target(), right.Get());
}

TEST_F(HintViewTest, APourStepPointsWithTheGameRunningAndEndsAtTheNextTouch) {
  // The pour step gives x, y and the seconds to hold, here 2. The tap step is due 1.5 - 1 = 0.5 s
  // after the pour step has been answered.
  LevelStage* stage = ThreeTargets("1:pour(-6,2,2)+1.5:(3,0)");
  WeakRef<InteractObj> right(Obj<InteractObj>(stage, 1));
  // The water emitter switches the window manager's touch surface on in a level.
  UIManager::GetInst(false)->TouchEvent->node()->SetActive(true);
  HintView* view = Open();
  RunSeconds(0.9f);
  EXPECT_FALSE(FingerShown(view));
  RunSeconds(0.2f);
  ASSERT_TRUE(FingerShown(view));
  EXPECT_TRUE(view->IsWaitingForPour());
  EXPECT_EQ(view->Target(), nullptr) << "a pour step frees no object";
  ASSERT_NE(view->hold, nullptr);
  EXPECT_TRUE(view->hold->ActiveInHierarchy());
  EXPECT_EQ(view->holdText->text, "按住 2.0 秒");
  Vec3 want = Camera::main()->WorldToScreenPoint({-6, 2, 0});
  Vec2 at = ScreenCentre(view->finger);
  EXPECT_NEAR(at.x, want.x, 1.5f);
  EXPECT_NEAR(at.y, want.y, 1.5f);

  // Game time is sampled because it stops when the time scale is 0; gaining almost 3 s proves that
  // the level really ran on.
  float before = Time::time();
  RunSeconds(3);
  EXPECT_EQ(Time::timeScale(), 1) << "the game runs while the finger waits";
  EXPECT_GT(Time::time(), before + 2.9f);
  EXPECT_EQ(view->CurrentStep(), 0) << "the script's clock stands still until the player touches";
  EXPECT_TRUE(FingerShown(view));

  // The press alone has to end the step. The release comes 0.4 s later, which shows that the
  // script's clock already runs while the finger is held down.
  Input::Get().Press(at);
  engine().Frame();
  EXPECT_FALSE(FingerShown(view)) << "the touch ends the pour step";
  EXPECT_FALSE(view->IsWaitingForPour());
  RunSeconds(0.4f);
  Input::Get().Release(at);
  engine().Frame();
  EXPECT_FALSE(FingerShown(view));
  // Together with the 0.4 s held, this makes 0.6 s since the touch, past the 0.5 s gap between the
  // steps.
  RunSeconds(0.2f);
  ASSERT_TRUE(FingerShown(view)) << "the tap step comes half a second after the touch";
  EXPECT_EQ(view->CurrentStep(), 1);
  EXPECT_EQ(view->Target(), right.Get());
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(view->hold->ActiveInHierarchy()) << "a tap step says nothing about holding";
  Tap({3, 0});
  EXPECT_FALSE(right);
  EXPECT_TRUE(view->IsDone());
}

TEST_F(HintViewTest, ClosingRunsTheGameAgainAndGivesTapsBack) {
  LevelStage* stage = ThreeTargets("0.5:(0,5)");
  WeakRef<InteractObj> left(Obj<InteractObj>(stage, 0));
  HintView* view = Open();
  RunSeconds(0.6f);
  ASSERT_EQ(Time::timeScale(), 0);
  view->Close();
  engine().Frame();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(UIManager::GetInst(false)->GetOpenWindow<HintView>(), nullptr);
  // The left object is tapped although the script pointed at the top one, so a break here shows
  // that the restriction went away with the window.
  Tap({-3, 0});
  EXPECT_FALSE(left) << "without the hint display the level takes taps again";
}

TEST_F(HintViewTest, DestroyingTheStageClosesTheHintDisplay) {
  ThreeTargets("0.5:(0,5)");
  Open();
  RunSeconds(0.6f);
  LevelStage::DestroyWorld(false);
  engine().Frame();
  EXPECT_EQ(UIManager::GetInst(false)->GetOpenWindow<HintView>(), nullptr);
  // The time scale is global and outlives the stage, so leaving it at 0 would freeze whatever
  // level is loaded next.
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(HintViewTest, ScriptsThatCannotPlay) {
  struct Case {
    const char* hint;
    const char* logged;
  };
  // Among the malformed scripts are a time that is not a number, a missing colon, a pour without
  // its seconds and a kind that does not exist. The window still opens, but it must log the
  // reason, show no finger and leave the game running.
  for (Case c : {Case{"", "该关没有提示！"}, Case{"soon:(0,0)", "\"soon:(0,0)\" is not \"time:(x,y)\""},
                 Case{"1(0,0)", "\"1(0,0)\" is not"}, Case{"0:pour(1,2)", "is not \"time:pour(x,y,seconds)\""},
                 Case{"0:drip(1,2)", "unknown kind \"drip\""}}) {
    SCOPED_TRACE(c.hint);
    // The capture starts before the stage and the window exist, so a message logged while either
    // is being set up is caught too.
    LogCapture log;
    ThreeTargets(c.hint);
    HintView* view = Open();
    RunSeconds(2);
    EXPECT_FALSE(FingerShown(view));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(log.Contains(c.logged));
    view->Close();
    LevelStage::DestroyWorld(false);
    engine().Frame();
  }
}

TEST_F(HintViewTest, AStepWithNothingLeftToTapStaysFrozenUntilClosed) {
  // The level holds no objects, so the step finds no target and no tap can end the freeze. Closing
  // is the way out, and it restores the time scale at once, without waiting for a frame.
  Play(Document("", "0.5:(1,1)"));
  HintView* view = Open();
  RunSeconds(1);
  EXPECT_TRUE(FingerShown(view));
  EXPECT_EQ(view->Target(), nullptr);
  EXPECT_EQ(Time::timeScale(), 0);
  view->Close();
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(HintViewTest, NoPlayStageDoesNothing) {
  HintView* view = Open();
  RunSeconds(1);
  EXPECT_FALSE(FingerShown(view));
  // With no stage there is no script to read, so the step list stays empty and opening the window
  // does no harm.
  EXPECT_TRUE(view->hintArr.empty());
}

TEST_F(HintViewTest, FingerBouncesOnRealTimeWhileFrozen) {
  ThreeTargets("0.1:(0,5)");
  HintView* view = Open();
  RunSeconds(0.2f);
  ASSERT_EQ(Time::timeScale(), 0);
  auto* rt = view->fingerImage->GetComponent<ui::RectTransform>();
  Vec2 a = rt->anchoredPosition;
  // Frames keep running while the time scale is 0, so a bounce driven by game time would leave
  // both positions equal.
  RunSeconds(0.25f);
  Vec2 b = rt->anchoredPosition;
  EXPECT_GT((a - b).Length(), 1.0f) << "it moves with the game frozen";
}

// Where the player must tap stays in sight: the fingertip points at it from
// the ring's edge and the hand sits beside it, turned away from the screen's
// edges, through the whole bounce.
TEST_F(HintViewTest, TheHandPointsAtTheSpotFromBesideItWhereverTheSpotIs) {
  struct Case {
    const char* where;
    Vec2 at;
    int handX, handY;  // which side of the spot the hand is on: +1 right/up, -1 left/down
  };
  // By default the hand sits to the lower right of the spot. Near the right edge it flips to the
  // left, and near the bottom it flips upward, so that it is not cut off.
  for (const Case& c : {Case{"mid-screen", {0, 0}, +1, -1}, Case{"at the right edge", {7, 0}, -1, -1},
                        Case{"low on the left", {-7, -9.3f}, +1, +1}, Case{"high on the right", {7, 9.3f}, -1, -1}}) {
    SCOPED_TRACE(c.where);
    char hint[64];
    std::snprintf(hint, sizeof hint, "0.1:(%g,%g)", c.at.x, c.at.y);
    Play(Document(Breakable(c.at.x, c.at.y), hint));
    HintView* view = Open();
    RunSeconds(0.2f);
    ASSERT_TRUE(FingerShown(view));
    const Vec2 spot = Camera::main()->WorldToScreenPoint({c.at.x, c.at.y, 0}).xy();
    // Half the ring's drawn width is its radius in pixels, the yardstick for how far the fingertip
    // may be from the spot.
    const float ring = view->finger->Find("ring")->GetComponent<ui::RectTransform>()->ScreenRect().width * 0.5f;
    Node* shaft = view->fingerImage->Find("shaft");
    ASSERT_NE(shaft, nullptr);
    // Checking each frame matters because the bounce moves the hand toward and away from the spot;
    // one sample could miss the moment when it covers the spot or leaves the screen.
    for (int frame = 0; frame < 70; ++frame) {  // a bounce there and back
      SCOPED_TRACE("frame " + std::to_string(frame));
      ASSERT_FALSE(HandCovers(view->fingerImage, spot)) << "the hand covers the spot";
      Rect box = HandBox(view->fingerImage);
      EXPECT_TRUE(box.x >= 0 && box.xMax() <= 768 && box.y >= 0 && box.yMax() <= 1024)
          << "the hand is cut by the screen";
      // The fingertip: the middle of the shaft's top edge, which faces the spot.
      auto corners = HandPieces(shaft).front();  // lower-left, upper-left, upper-right, lower-right
      // Both points are midpoints of opposite short edges, so the line between them gives the
      // finger's direction whichever way the hand is turned.
      Vec2 tip = (corners[1] + corners[2]) * 0.5f, knuckle = (corners[0] + corners[3]) * 0.5f;
      Vec2 along = (tip - knuckle).Normalized(), toSpot = (spot - tip).Normalized();
      // The dot product of two unit vectors is the cosine of the angle between them; 0.98 allows
      // about 11 degrees of error.
      EXPECT_GT(along.x * toSpot.x + along.y * toSpot.y, 0.98f) << "the finger points elsewhere";
      EXPECT_LT((spot - tip).Length(), 1.6f * ring) << "the fingertip is far from the spot";
      Vec2 hand = box.center();
      // The side is judged from the centre of the whole hand's box, not from the fingertip, which
      // lies close to the spot.
      EXPECT_EQ(hand.x > spot.x ? 1 : -1, c.handX);
      EXPECT_EQ(hand.y > spot.y ? 1 : -1, c.handY);
      engine().Frame();
    }
    view->Close();
    LevelStage::DestroyWorld(false);
    engine().Frame();
  }
}

// The plate that says how long to hold goes beside the spot where it hides
// neither the hand nor the level: here a wall stands right under the spot.
TEST_F(HintViewTest, TheHoldPlateKeepsOffTheHandAndTheObjectsByTheSpot) {
  struct Case {
    const char* where;
    float x;
  };
  // The same layout is tried in the middle and at both side edges, where there is less room to put
  // the plate beside the spot.
  for (const Case& c : {Case{"mid-screen", 0}, Case{"at the left edge", -7}, Case{"at the right edge", 7}}) {
    SCOPED_TRACE(c.where);
    // A wall 0.6 wide and 3 high whose top is 1.7 below the spot.
    char hint[64];
    std::snprintf(hint, sizeof hint, "0.1:pour(%g,2,1.5)", c.x);
    Play(Document(Record("Primitives", 0.6f, 3, 0, c.x, -1.2f, "", "Wall"), hint));
    UIManager::GetInst(false)->TouchEvent->node()->SetActive(true);
    HintView* view = Open();
    RunSeconds(0.2f);
    ASSERT_TRUE(FingerShown(view));
    ASSERT_TRUE(view->hold->ActiveInHierarchy());
    Rect plate = view->hold->GetComponent<ui::RectTransform>()->ScreenRect();
    // The wall's corners follow from its record: centre y -1.2 with half of 3 either way gives
    // -2.7 to 0.3, and half of 0.6 gives 0.3 to each side of x.
    Vec2 lo = Camera::main()->WorldToScreenPoint({c.x - 0.3f, -2.7f, 0}).xy();
    Vec2 hi = Camera::main()->WorldToScreenPoint({c.x + 0.3f, 0.3f, 0}).xy();
    Rect wall{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    // The box round a turned hand is larger than the hand itself, so keeping the plate off the box
    // is stricter than keeping it off the drawn pieces.
    Rect hand = HandBox(view->fingerImage);
    // Two rectangles are apart when a gap exists on at least one axis; edges that just touch count
    // as apart.
    auto apart = [](const Rect& a, const Rect& b) {
      return a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
    };
    EXPECT_TRUE(apart(plate, wall)) << "the plate covers the wall";
    EXPECT_TRUE(apart(plate, hand)) << "the plate lies on the hand";
    EXPECT_TRUE(plate.x >= 0 && plate.xMax() <= 768 && plate.y >= 0 && plate.yMax() <= 1024) << "the plate is cut";
    view->Close();
    LevelStage::DestroyWorld(false);
    engine().Frame();
  }
}

// Text without two numbers yields the zero vector rather than an error, so a caller cannot tell
// "(3)" from a real "(0,0)" by the result. The function is static and needs no stage, hence a
// plain test without the fixture.
TEST(HintViewText, ToVector2) {
  EXPECT_EQ(HintView::ToVector2("(1.5,-2)"), (Vec2{1.5f, -2}));
  EXPECT_EQ(HintView::ToVector2("(3)"), (Vec2{0, 0}));
  EXPECT_EQ(HintView::ToVector2(""), (Vec2{0, 0}));
}

}  // namespace
}  // namespace bt::test
