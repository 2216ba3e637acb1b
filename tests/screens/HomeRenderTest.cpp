// The home screen drawn headless, the way the player first sees it. The PNG
// lands below the test data folder for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "tests/screens/HomeFixture.h"

namespace bt::test {
namespace {

Rgba8 PixelAt(const Image& img, Vec2 screen) {
  return img.AtBottomUp(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

TEST_F(HomeTest, HomeScreenDrawsItsButtonsAndTheDuck) {
  UserModel::Inst().SetMoney(1380);
  HomeView* home = OpenHome();
  engine().RunFrames(20);
  RenderSystem::Get().RenderFrame();
  auto shot = RenderSystem::Get().ReadScreen();
  ASSERT_TRUE(shot) << shot.error();
  std::string file = (MakeTempDir("home-render") / "home.png").string();
  ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(file));
  std::printf("home screen: %s\n", file.c_str());

  // The start button is warm orange, the chapter button blue, the duck's body yellow above the water line.
  Rgba8 start = PixelAt(*shot, ScreenCentre(At(home, "Panel/btn_start")) + Vec2{120, 0});
  EXPECT_GT(start.r, 200);
  EXPECT_LT(start.b, 120);
  Rgba8 level = PixelAt(*shot, ScreenCentre(At(home, "Panel/btn_level")) + Vec2{0, 30});
  EXPECT_GT(level.b, 180);
  EXPECT_LT(level.r, 150);
  Rgba8 body = PixelAt(*shot, ScreenCentre(At(home, "Panel/mc/SkeletonUtility-Root/root/all/bone/Body")) + Vec2{60, 40});
  EXPECT_GT(body.r, 200);
  EXPECT_GT(body.g, 150);
  EXPECT_LT(body.b, 120);
}

}  // namespace
}  // namespace bt::test
