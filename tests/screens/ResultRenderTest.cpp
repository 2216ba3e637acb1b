// The result window and the three-star offer drawn headless, the way the
// player sees them after a win. Set BRIMTIDE_SHOTS to a folder to keep
// the PNGs for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "level/GameState.h"
#include "screens/ResultView.h"
#include "screens/ThreeStarView.h"
#include "tests/screens/LevelScreensFixture.h"

namespace bt::test {
namespace {

class ResultRenderTest : public LevelScreensTest {
 protected:
  static Rgba8 PixelAt(const Image& img, Vec2 screen) {
    return img.AtBottomUp(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
};

TEST_F(ResultRenderTest, TheResultShowsItsLitStarsAndItsButtons) {
  PlayAndWin("1012", 2);
  TapPath(Window<ThreeStarView>(), "NoBtn");
  Seconds(2.5f);
  ResultView* result = Window<ResultView>();
  ASSERT_NE(result, nullptr);
  Image shot = Shoot("result.png");
  Rgba8 lit = PixelAt(shot, ScreenCentre(result->node()->Find("Panel/StarControl/node1/star1")));
  EXPECT_GT(lit.r, 200);
  EXPECT_GT(lit.g, 150);
  EXPECT_LT(lit.b, 140) << "the second star is gold";
  Rgba8 unlit = PixelAt(shot, ScreenCentre(result->node()->Find("Panel/StarControl/node2")));
  EXPECT_LT(std::abs(unlit.r - unlit.b), 40) << "the third slot stays grey";
  Rgba8 next = PixelAt(shot, ScreenCentre(result->node()->Find("Panel/Button/btn_next")) + Vec2{-90, 30});
  EXPECT_GT(next.g, 140);
  EXPECT_LT(next.r, 160) << "the next button is green";
}

TEST_F(ResultRenderTest, TheOfferShowsTheStarsEarnedAndItsGoldButton) {
  PlayAndWin("1012", 1);
  ThreeStarView* offer = Window<ThreeStarView>();
  ASSERT_NE(offer, nullptr);
  Frames(5);
  Image shot = Shoot("three-star.png");
  Rgba8 collect = PixelAt(shot, ScreenCentre(offer->node()->Find("collectBtn")) + Vec2{60, 30});
  EXPECT_GT(collect.r, 200);
  EXPECT_LT(collect.b, 140);
}

}  // namespace
}  // namespace bt::test
