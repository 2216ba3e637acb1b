// The HUD over the first level, drawn headless while the player pours. Set
// BRIMTIDE_SHOTS to a folder to keep the PNG for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "tests/hud/LevelFlowFixture.h"
#include "tests/support/PixelRegions.h"

namespace bt::test {
namespace {

class HudRenderTest : public LevelFlowTest {
 protected:
  std::string LevelDocument(const std::string&) override {
    std::ifstream in(std::string(BRIMTIDE_SOURCE_LEVELS) + "/1001.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

Rgba8 PixelAt(const Image& img, Vec2 screen) {
  return img.AtBottomUp(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

TEST_F(HudRenderTest, TheTopBarDrawsOverTheLevelWhileWaterPours) {
  LevelUIView* hud = Play("1001");
  ASSERT_NE(hud, nullptr);
  Input::Get().Press({230, 560});
  Seconds(1.5f);
  RenderSystem::Get().RenderFrame();
  auto shot = RenderSystem::Get().ReadScreen();
  ASSERT_TRUE(shot) << shot.error();
  std::string file = ShotPath("hud.png");
  ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(file));
  std::printf("HUD: %s\n", file.c_str());
  Input::Get().Release({230, 560});

  // The hint button is warm yellow, the back button blue, the gauge's water light blue.
  Rgba8 hint = PixelAt(*shot, ScreenCentre(hud->hintBtn->node()) + Vec2{-30, 30});
  EXPECT_GT(hint.r, 200);
  EXPECT_LT(hint.b, 120);
  Rgba8 back = PixelAt(*shot, ScreenCentre(hud->backBtn->node()) + Vec2{-30, 30});
  EXPECT_GT(back.b, 180);
  EXPECT_LT(back.r, 150);
  Rgba8 lit = PixelAt(*shot, ScreenCentre(hud->stars[2]->Find("star")));
  EXPECT_GT(lit.r, 200) << "the third star is still lit";
  EXPECT_GT(lit.g, 150);
}

/// The nozzle's hose is green; nothing of the HUD is.
bool HoseGreen(Rgba8 c) { return c.g > c.r + 40 && c.g > c.b + 20; }

int CountIn(const Image& img, Rect screen, bool (*pick)(Rgba8)) {
  int n = 0;
  for (int y = static_cast<int>(screen.y); y < static_cast<int>(screen.yMax()); ++y)
    for (int x = static_cast<int>(screen.x); x < static_cast<int>(screen.xMax()); ++x)
      if (x >= 0 && y >= 0 && x < img.width() && y < img.height()) n += pick(img.AtBottomUp(x, y)) ? 1 : 0;
  return n;
}

Rect ScreenRectOf(Node* n) { return n->GetComponent<ui::RectTransform>()->ScreenRect(); }

// The hose comes down from above the screen to the finger: it passes behind
// the top bar, so none of it shows through the level label or the gauge.
TEST_F(HudRenderTest, TheNozzlesHosePassesBehindTheLevelLabelAndTheGauge) {
  LevelUIView* hud = Play("1001");
  ASSERT_NE(hud, nullptr);
  Rect label = ScreenRectOf(hud->levelText->node());
  Rect gauge = ScreenRectOf(hud->node()->Find("sp_top/pl"));
  Vec2 finger{label.x + label.width * 0.5f, 560};
  Input::Get().Press(finger);
  Seconds(1.0f);
  Image shot = Shoot("hud-hose.png");
  Input::Get().Release(finger);

  Rect below{finger.x - 30, gauge.y - 60, 60, 50};
  ASSERT_GT(CountIn(shot, below, HoseGreen), 200) << "the hose hangs below the bar, in the finger's column";
  EXPECT_EQ(CountIn(shot, label, HoseGreen), 0) << "no hose shows through the level label";
  EXPECT_EQ(CountIn(shot, gauge, HoseGreen), 0) << "no hose shows through the gauge";
}

// The back button leads to the level list, so it shows the list's grid of
// level tiles (the result window's list button), not two pause bars.
TEST_F(HudRenderTest, TheBackButtonShowsTheLevelGrid) {
  LevelUIView* hud = Play("1001");
  ASSERT_NE(hud, nullptr);
  Image shot = Shoot("hud-back.png");
  Rect r = ScreenRectOf(hud->backBtn->node());
  // Inside the button's white rim: crop to its face.
  const int inset = 10;
  Image face(static_cast<int>(r.width) - 2 * inset, static_cast<int>(r.height) - 2 * inset);
  for (int y = 0; y < face.height(); ++y)
    for (int x = 0; x < face.width(); ++x)
      face.Set(x, y, shot.AtBottomUp(static_cast<int>(r.x) + inset + x, static_cast<int>(r.yMax()) - inset - 1 - y));
  std::vector<int> tiles = PixelRegions(face, [](Rgba8 c) { return c.r > 225 && c.g > 225 && c.b > 225; });
  ASSERT_EQ(tiles.size(), 9u) << "three rows of three white tiles";
  EXPECT_LT(tiles.front(), tiles.back() * 2) << "tiles of one size";
}

}  // namespace
}  // namespace bt::test
