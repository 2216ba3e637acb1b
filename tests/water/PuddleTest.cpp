// A puddle as the player sees it: water poured into a basin in the real game
// scene and drawn by the real renderer settles into one body with a level top,
// whatever the amount of water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/RenderSystem.h"
#include "tests/water/WaterPlay.h"

namespace bt::test {
namespace {

// A closed basin 9.8 units wide inside (x from -1.9 to 7.9), floor top at y -8.7.
std::string Basin() {
  return Doc({Rec("Primitives", 3, -9, 10, 0.6f, 0, "Wall"), Rec("Primitives", -2.2f, -6, 0.6f, 6, 0, "Wall"),
              Rec("Primitives", 8.2f, -6, 0.6f, 6, 0, "Wall")});
}

constexpr float kInnerLeft = -1.9f, kInnerRight = 7.9f;

class PuddleTest : public PlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(PuddleTest, APouredPuddleSettlesWithALevelTop) {
  const int want = GetParam();
  Play(Basin());
  engine().RunFrames(30);  // behind the black transition
  // The empty basin over the level's scenery: water is what differs from it.
  RenderSystem::Get().RenderFrame();
  auto empty = RenderSystem::Get().ReadScreen();
  ASSERT_TRUE(empty) << empty.error();
  Press({3, 6});
  for (int f = 0; f < Frames(20) && Emitter().particleCount() < want; ++f) Hold(1);
  Release();
  ASSERT_GE(Emitter().particleCount(), want);
  Hold(Frames(8));

  RenderSystem::Get().RenderFrame();
  auto shot = RenderSystem::Get().ReadScreen();
  ASSERT_TRUE(shot) << shot.error();
  auto water = [&](int x, int y) {
    Rgba8 p = shot->At(x, y), q = empty->At(x, y);
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
  };
  // The top edge in every pixel column over the inner 70 % of the basin,
  // searched down from above the walls to the floor.
  const float span = kInnerRight - kInnerLeft;
  const int x0 = static_cast<int>(ScreenOf({kInnerLeft + span * 0.15f, 0}).x + 0.5f);
  const int x1 = static_cast<int>(ScreenOf({kInnerRight - span * 0.15f, 0}).x + 0.5f);
  const int floorRow = static_cast<int>(static_cast<float>(shot->height()) - ScreenOf({0, -8.7f}).y);
  const int startRow = static_cast<int>(static_cast<float>(shot->height()) - ScreenOf({0, -2}).y);
  int highest = shot->height(), lowest = 0;
  std::string profile;
  for (int x = x0; x <= x1; ++x) {
    int y = startRow;
    while (y < floorRow && !water(x, y)) ++y;
    ASSERT_LT(y, floorRow) << "no water in pixel column " << x;
    highest = std::min(highest, y);
    lowest = std::max(lowest, y);
    if ((x - x0) % 16 == 0) profile += std::to_string(y) + " ";
  }
  EXPECT_GT(floorRow - lowest, 20) << "the water covers the floor";
  EXPECT_LE(lowest - highest, 3) << "top edge between rows " << highest << " and " << lowest << ": " << profile;
}

INSTANTIATE_TEST_SUITE_P(Amounts, PuddleTest, ::testing::Values(120, 270, 500));

}  // namespace
}  // namespace bt::test
