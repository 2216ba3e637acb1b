// The HUD over the first level, drawn headless while the player pours. Set
// BRIMTIDE_SHOTS to a folder to keep the PNG for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "tests/hud/LevelFlowFixture.h"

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

}  // namespace
}  // namespace bt::test
