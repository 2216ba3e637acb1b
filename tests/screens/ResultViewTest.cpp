// A won level as the player sees it: the result window with its stars one by
// one, then next, replay, list and home; the three-star offer before it when
// stars were lost.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"

#include "content/ChapterTemplate.h"
#include "level/GameState.h"
#include "profile/ChapterModel.h"
#include "screens/LevelListView.h"
#include "screens/ResultView.h"
#include "screens/ThreeStarView.h"
#include "tests/screens/LevelScreensFixture.h"

namespace bt::test {
namespace {

// The star helpers read what is visible in the window, so they test the show itself and not the
// stored grade.
class ResultTest : public LevelScreensTest {
 protected:
  // The index picks both the slot and the star inside it: for i = 1 the path is
  // Panel/StarControl/node1/star1.
  static bool StarShown(BaseView* v, int i) {
    std::string n = std::to_string(i);
    return Shown(v, "Panel/StarControl/node" + n + "/star" + n);
  }
  // Each bool adds 0 or 1, so the sum says how many stars are lit but not which ones.
  static int StarsShown(BaseView* v) { return StarShown(v, 0) + StarShown(v, 1) + StarShown(v, 2); }
  /// Waits for the star show to end (no interstitial on these levels).
  void AfterShow() { Seconds(2.1f); }
};

// Sets the state directly instead of calling PlayAndWin, so the wait before the window can be
// observed. The checks at 1.9 s and 2.05 s bracket the two seconds from both sides.
TEST_F(ResultTest, AThreeStarWinOpensTheResultAfterTwoSecondsAndStoresTheGrade) {
  Play("1012");
  Stage()->SetGameState(GameState::Success);
  Seconds(1.9f);
  EXPECT_EQ(Window<ResultView>(), nullptr) << "the win plays out for 2 s first";
  Seconds(0.15f);
  ResultView* result = Window<ResultView>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(Hud(), nullptr);
  EXPECT_EQ(Stage(), nullptr);
  // The stage and the HUD are gone by now, so the grade is read from the level's record.
  EXPECT_EQ(Level("1012").passGrade(), 3);
  EXPECT_EQ(User().GetStarCount(), 3);
  EXPECT_EQ(TextOf(result, "Panel/tx_level"), "关卡 12");
  EXPECT_EQ(TextOf(result, "Top/StarNum/Text"), "3/60");

  auto ends = Events("levelEnd");
  // Stops the test here if the event is missing, since the lines below index the first entry. It
  // also catches a win that is reported twice.
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(std::get<int>(ends[0].values[1]), 1);
  EXPECT_EQ(std::get<int>(ends[0].values[2]), 1);
  EXPECT_EQ(std::get<int>(ends[0].values[3]), 3);
  EXPECT_EQ(std::get<std::string>(ends[0].values[4]), "1;1");

  // The stars come at 0.5, 1.0 and 1.5 s; nothing can be pressed before 2.0 s.
  const int expected[] = {0, 1, 2, 3};
  // Each pass checks first and waits afterwards. The window opened up to 0.05 s before the loop
  // began, so the check marked 0.5 s falls just after the first star, and the later ones have the
  // same slack. The fourth wait ends at about 2.0 s, where the confetti is due, and the extra 0.05
  // s below leaves room for the buttons.
  for (int step = 0; step < 4; ++step) {
    EXPECT_EQ(StarsShown(result), expected[step]) << "at " << step * 0.5f << " s";
    EXPECT_FALSE(Shown(result, "Panel/Button")) << "at " << step * 0.5f << " s";
    EXPECT_FALSE(Shown(result, "Top/btn_back"));
    Seconds(0.5f);
  }
  EXPECT_TRUE(Shown(result, "lahua"));
  Seconds(0.05f);
  EXPECT_TRUE(Shown(result, "Panel/Button"));
  EXPECT_TRUE(Shown(result, "Top/btn_back"));
  EXPECT_FALSE(Shown(result, "Panel/turntableBtn"));
}

// Checks the key in the HUD and in the stage, because both have to move on to the new level
// together.
TEST_F(ResultTest, NextPlaysTheNextLevelAndReplayTheSameOne) {
  PlayAndWin("1012", 3);
  AfterShow();
  TapPath(Window<ResultView>(), "Panel/Button/btn_next");
  Seconds(1);
  EXPECT_EQ(Window<ResultView>(), nullptr);
  ASSERT_NE(Hud(), nullptr);
  EXPECT_EQ(Hud()->mData->key, "1013");
  EXPECT_EQ(Stage()->curlevelData()->key, "1013");
  // The event's first value tells the two buttons apart: 5 after next, 6 after replay. back()
  // picks the latest start, as earlier ones stay in the list.
  EXPECT_EQ(std::get<int>(Events("levelStart").back().values[0]), 5);

  // Wins the level that next has just opened, so replay must bring back 1013 and not the 1012 this
  // test began with.
  Win();
  AfterShow();
  TapPath(Window<ResultView>(), "Panel/Button/btn_restart");
  Seconds(1);
  ASSERT_NE(Hud(), nullptr);
  EXPECT_EQ(Hud()->mData->key, "1013");
  EXPECT_EQ(std::get<int>(Events("levelStart").back().values[0]), 6);
}

// After the last level the button changes its text and opens the list of that level's chapter,
// 1002, instead of starting anything.
TEST_F(ResultTest, TheLastLevelReadsFinishAndLeadsToItsList) {
  PlayAndWin("1020", 3);
  AfterShow();
  ResultView* result = Window<ResultView>();
  EXPECT_EQ(TextOf(result, "Panel/Button/btn_next/@next"), "结束");
  TapPath(result, "Panel/Button/btn_next");
  Frames(2);
  LevelListView* list = Window<LevelListView>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->chapter->key, "1002");
  EXPECT_EQ(Stage(), nullptr) << "no level started";
}

TEST_F(ResultTest, NextIntoAClosedChapterShowsTheListInstead) {
  for (int i = 0; i < 6; ++i) User().SavePassLevel(std::to_string(1001 + i), 3);  // 18 stars
  PlayAndWin("1010", 1);
  // One star brings up the offer first. It has to be declined before there is a result window
  // whose show can be waited for.
  TapPath(Window<ThreeStarView>(), "NoBtn");
  AfterShow();
  // Six levels at three stars and this one at one star make 18 + 1 = 19, a single star short of
  // the 20 needed.
  ASSERT_LT(User().GetStarCount(), 20);
  TapPath(Window<ResultView>(), "Panel/Button/btn_next");
  Seconds(1);
  ASSERT_NE(Window<LevelListView>(), nullptr);
  EXPECT_EQ(Window<LevelListView>()->chapter->key, "1001");
  EXPECT_EQ(Hud(), nullptr);

  // With 20 stars the next chapter is open and next goes straight on.
  Window<LevelListView>()->Close();
  PlayAndWin("1010", 3);
  // Winning 1010 again with three stars lifts the total from 19 past the limit, so the same button
  // now leads into the next chapter.
  ASSERT_GE(User().GetStarCount(), 20);
  AfterShow();
  TapPath(Window<ResultView>(), "Panel/Button/btn_next");
  Seconds(1);
  ASSERT_NE(Hud(), nullptr);
  EXPECT_EQ(Hud()->mData->key, "1011");
}

// The checks follow each tap without a further wait, so a window that closed only after a delay
// would fail here.
TEST_F(ResultTest, ListAndHomeLeaveTheResultAtOnce) {
  PlayAndWin("1003", 3);
  AfterShow();
  TapPath(Window<ResultView>(), "Panel/Button/btn_List");
  ASSERT_NE(Window<LevelListView>(), nullptr);
  EXPECT_EQ(Window<LevelListView>()->chapter->key, "1001");
  EXPECT_EQ(Window<ResultView>(), nullptr);
  Window<LevelListView>()->Close();

  // The first half has already closed the result, so the way home needs a win of its own.
  PlayAndWin("1003", 3);
  AfterShow();
  TapPath(Window<ResultView>(), "Top/btn_back");
  EXPECT_NE(Window<HomeView>(), nullptr);
  EXPECT_EQ(Window<ResultView>(), nullptr);
}

TEST_F(ResultTest, FewerThanThreeStarsFirstOfferTheVideo) {
  PlayAndWin("1004", 1);
  ThreeStarView* offer = Window<ThreeStarView>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(Window<ResultView>(), nullptr);
  EXPECT_TRUE(Shown(offer, "StarControl/star0/star0"));
  EXPECT_FALSE(Shown(offer, "StarControl/star1/star1"));

  // A failed or cancelled video leaves the offer open.
  TapPath(offer, "collectBtn");
  EXPECT_EQ(video->shown, 1);
  // Neither ending may close the offer or grant the stars, and the same window must still be there
  // ten frames later.
  video->Finish(AdState::ERROR);
  video->Finish(AdState::CLOSE);
  Frames(10);
  EXPECT_EQ(Window<ThreeStarView>(), offer);

  // The button has to work again after the failed attempt. This time the video succeeds and the
  // stored grade rises from the one star earned to three.
  TapPath(offer, "collectBtn");
  video->Finish(AdState::SUCC);
  Seconds(0.15f);
  EXPECT_EQ(Window<ThreeStarView>(), nullptr);
  ResultView* result = Window<ResultView>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(Level("1004").passGrade(), 3);
  AfterShow();
  EXPECT_EQ(StarsShown(result), 3);
}

// The counterpart of the video test: declining leaves the grade at 1, and the show stops after one
// star.
TEST_F(ResultTest, DecliningShowsTheStarsAsEarned) {
  PlayAndWin("1004", 1);
  TapPath(Window<ThreeStarView>(), "NoBtn");
  ResultView* result = Window<ResultView>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(Level("1004").passGrade(), 1);
  AfterShow();
  EXPECT_EQ(StarsShown(result), 1);
}

TEST_F(ResultTest, AZeroStarPassCelebratesAtOnceAndShowsButtonsHalfASecondLater) {
  PlayAndWin("1004", 0);
  ThreeStarView* offer = Window<ThreeStarView>();
  ASSERT_NE(offer, nullptr);
  EXPECT_FALSE(Shown(offer, "StarControl/star0/star0"));
  TapPath(offer, "NoBtn");
  ResultView* result = Window<ResultView>();
  ASSERT_NE(result, nullptr);
  Frames(1);
  EXPECT_TRUE(Shown(result, "lahua"));
  EXPECT_FALSE(Shown(result, "Panel/Button"));
  Seconds(0.55f);
  EXPECT_TRUE(Shown(result, "Panel/Button"));
  EXPECT_EQ(StarsShown(result), 0);
}

TEST_F(ResultTest, ClosingDuringTheStarShowStopsIt) {
  PlayAndWin("1012", 3);
  // Closing destroys the window, so a weak reference is held: it turns null, where a plain pointer
  // would dangle.
  WeakRef<ResultView> result(Window<ResultView>());
  // At 0.6 s the first star is out and the second is still to come, so a delayed step is waiting
  // when the window closes.
  Seconds(0.6f);
  size_t before = Engine::Get().Delays().PendingCount();
  result->Close();
  EXPECT_LT(Engine::Get().Delays().PendingCount(), before) << "the show's next step is cancelled";
  // Runs past the moment the remaining steps would have fired, so a step left behind would act on
  // a window that is gone.
  Seconds(3);
  EXPECT_EQ(result.Get(), nullptr);
}

TEST_F(ResultTest, TheFirstThreeStarPassOnTheFourthStartReportsFourAndFour) {
  // Three starts are abandoned without a win, which means no result window opens and the HUD must
  // be closed by hand. The winning start is then the fourth, where a first-time win reports 1 and
  // "1;1".
  for (int i = 0; i < 3; ++i) {
    Play("1012");
    LevelStage::DestroyWorld(false);
    Window<LevelUIView>()->Close();
    Frames(1);
  }
  PlayAndWin("1012", 3);
  auto ends = Events("levelEnd");
  ASSERT_FALSE(ends.empty());
  EXPECT_EQ(std::get<int>(ends.back().values[2]), 4);
  EXPECT_EQ(std::get<std::string>(ends.back().values[4]), "4;4");
}

}  // namespace
}  // namespace bt::test

namespace bt::test {
namespace {

// The shipped first level, won by pouring behind the duck as a new player does.
class FirstWinTest : public ResultTest {
 protected:
  // Only 1001 comes from the real level folder; other keys get the plain floor level. If the file
  // can't be opened, the result is an empty string and not an error.
  std::string LevelDocument(const std::string& key) override {
    if (key != "1001") return FloorLevel();
    std::ifstream in(std::string(BRIMTIDE_SOURCE_LEVELS) + "/1001.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(FirstWinTest, PouringTheDuckIntoTheTubOpensTheResultWithTheGaugesStars) {
  Play("1001", StartType::Home);
  ASSERT_NE(Stage(), nullptr);
  // Press takes screen pixels, so the world point is projected through the camera first.
  Vec3 finger = Camera::main()->WorldToScreenPoint({-6, 0, 0});
  Input::Get().Press({finger.x, finger.y});
  // Holds the finger down until the level leaves Starting, for at most 720 frames, so a pour that
  // never wins ends the loop and fails the check below.
  for (int frame = 0; frame < 12 * 60 && Stage()->gameState() == GameState::Starting; ++frame) Frames(1);
  Input::Get().Release({finger.x, finger.y});
  ASSERT_EQ(Stage()->gameState(), GameState::Success);
  EXPECT_FALSE(Hud()->group->interactable);
  // Water and stars are read now because the stage and HUD are gone once the next window opens.
  // The gauge's steps are inclusive: 400 drops still give 3 stars, 401 to 500 give 2, and 501
  // gives 1.
  int drops = Water();
  int stars = Hud()->curStarLevel;
  EXPECT_EQ(stars, drops <= 400 ? 3 : drops <= 500 ? 2 : 1) << drops << " drops";
  Seconds(2.05f);
  // The amount poured decides the stars, so the test follows whichever path the win takes.
  if (stars < 3) {
    ThreeStarView* offer = Window<ThreeStarView>();
    ASSERT_NE(offer, nullptr) << "a " << stars << "-star win first offers the video";
    EXPECT_EQ(Window<ResultView>(), nullptr);
    TapPath(offer, "NoBtn");
  }
  ResultView* result = Window<ResultView>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(Level("1001").passGrade(), stars);
  // Long enough for the longest show, three stars with buttons at 2.0 s.
  Seconds(2.1f);
  EXPECT_EQ(StarsShown(result), stars);
  EXPECT_TRUE(Shown(result, "Panel/Button/btn_next"));
}

}  // namespace
}  // namespace bt::test
