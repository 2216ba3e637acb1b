// The result window and the three-star offer drawn headless, the way the
// player sees them after a win. Set BRIMTIDE_SHOTS to a folder to keep
// the PNGs for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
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

// The celebration is a rain of paper, not a still picture: between two
// moments the pieces have fallen, turned and swayed, the screen differs, and
// after half a minute the rain still fills the window (pieces come round again).
TEST_F(ResultRenderTest, TheConfettiFallsAndFluttersInRealTime) {
  PlayAndWin("1012", 3);
  Seconds(2.0f + 3 * ResultView::kStarInterval + 0.05f);
  ResultView* result = Window<ResultView>();
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE(Shown(result, "lahua"));
  Node* rain = result->node()->Find("lahua");
  Rect window = result->node()->GetComponent<ui::RectTransform>()->ScreenRect();
  struct Seen {
    float y, rotation, width;
  };
  auto look = [&] {
    std::vector<Seen> out;
    for (size_t i = 0; i < rain->ChildCount(); ++i) {
      Node* piece = rain->GetChild(i);
      if (piece->name.rfind("Piece", 0) != 0) continue;
      Rect r = piece->GetComponent<ui::RectTransform>()->ScreenRect();
      out.push_back({r.y + r.height * 0.5f, piece->Rotation(), piece->LocalScale().x});
    }
    return out;
  };
  Seconds(0.2f);
  Image early = Shoot("confetti-early.png");
  std::vector<Seen> before = look();
  ASSERT_GE(before.size(), 10u);
  Seconds(0.6f);
  std::vector<Seen> after = look();
  int fell = 0, turned = 0, flipped = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    fell += after[i].y < before[i].y - 20;
    turned += std::fabs(Mathf::DeltaAngle(after[i].rotation, before[i].rotation)) > 5;
    flipped += std::fabs(after[i].width - before[i].width) > 0.02f;
  }
  EXPECT_EQ(fell, static_cast<int>(before.size())) << "every piece falls";
  EXPECT_GE(turned, static_cast<int>(before.size()) * 3 / 4) << "the pieces spin";
  EXPECT_GE(flipped, static_cast<int>(before.size()) / 2) << "the strips turn over as they flutter";

  Seconds(3.0f);
  Image late = Shoot("confetti-late.png");
  int changed = 0;
  for (int y = 0; y < early.height(); y += 2)
    for (int x = 0; x < early.width(); x += 2) {
      Rgba8 a = early.At(x, y), b = late.At(x, y);
      changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
    }
  EXPECT_GT(changed, 500) << "the pictures 0.2 s and 3.8 s after the burst differ";

  // Half a minute on, the rain still comes down across the window.
  Seconds(30);
  int onScreen = 0;
  for (const Seen& s : look()) onScreen += s.y > window.y && s.y < window.yMax();
  EXPECT_GE(onScreen, static_cast<int>(before.size()) / 2);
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

// Both windows sit over the finished level, dimmed, rather than a flat
// colour: along the screen's left margin, outside the panels, each pixel is
// the level's own pixel there under the dimming mask. The level is gone by
// then; the picture was taken as it ended.
TEST_F(ResultRenderTest, TheResultWindowsSitOverADimmedPictureOfTheFinishedLevel) {
  const Color mask{10 / 255.0f, 31 / 255.0f, 58 / 255.0f, 0x99 / 255.0f};
  for (int stars : {3, 2}) {
    SCOPED_TRACE(std::to_string(stars) + " stars");
    Play("1012");
    Seconds(0.5f);
    Image level = Shoot("level-before-win.png");
    Level("1012").starNum = stars;
    Win();
    EXPECT_EQ(Stage(), nullptr) << "the level is still up under the window";
    Component* view = stars == 3 ? static_cast<Component*>(Window<ResultView>()) : Window<ThreeStarView>();
    ASSERT_NE(view, nullptr);
    Node* window = view->node();
    Frames(5);
    Image shot = Shoot(stars == 3 ? "result-over-level.png" : "offer-over-level.png");
    Rect panel = window->Find("Panel")->GetComponent<ui::RectTransform>()->ScreenRect();
    ASSERT_GT(panel.x, 16) << "no margin left of the panel to look at";
    int seen = 0, varied = 0;
    Rgba8 first{};
    for (float f = 0.15f; f <= 0.86f; f += 0.05f) {
      Vec2 at{panel.x / 2, shot.height() * f};
      Rgba8 was = PixelAt(level, at), now = PixelAt(shot, at);
      auto dim = [&](uint8_t v, float m) { return v * (1 - mask.a) + m * 255 * mask.a; };
      EXPECT_NEAR(now.r, dim(was.r, mask.r), 12) << "at " << at.x << "," << at.y;
      EXPECT_NEAR(now.g, dim(was.g, mask.g), 12) << "at " << at.x << "," << at.y;
      EXPECT_NEAR(now.b, dim(was.b, mask.b), 12) << "at " << at.x << "," << at.y;
      if (seen++ == 0) first = now;
      varied += std::abs(now.r - first.r) + std::abs(now.g - first.g) + std::abs(now.b - first.b) > 12;
    }
    EXPECT_GT(varied, 0) << "the margin is one flat colour, not the level";
    // Through to the result window the picture stays behind.
    if (stars < 3) {
      TapPath(Window<ThreeStarView>(), "NoBtn");
      Seconds(2.5f);
      ResultView* result = Window<ResultView>();
      ASSERT_NE(result, nullptr);
      Image after = Shoot("result-after-offer.png");
      Vec2 at{panel.x / 2, panel.y + panel.height * 0.5f};
      EXPECT_NEAR(PixelAt(after, at).g, PixelAt(shot, at).g, 12);
    }
    UIManager::GetInst(false)->CloseAllWindow();
    Frames(2);
  }
}

}  // namespace
}  // namespace bt::test
