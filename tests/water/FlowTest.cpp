// Water poured by hand behaves as a liquid: it runs off a tilted plank,
// fills a basin with a level surface, and plays out the same way every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/water/WaterPlay.h"

namespace bt::test {
namespace {

// A plank tilted down to the right above a closed basin; the finger pours on
// the plank's high end, so every drop has to run down it to reach the basin.
std::string PlankAndBasin() {
  return Doc({Rec("Primitives", -3, 0, 8, 0.4f, -20),           // the plank, low end at the right
              Rec("Primitives", 3, -9, 10, 0.6f, 0, "Wall"),      // basin floor
              Rec("Primitives", -2.2f, -6, 0.6f, 6, 0, "Wall"),  // basin walls
              Rec("Primitives", 8.2f, -6, 0.6f, 6, 0, "Wall")});
}

struct Drop {
  float x, y;
  bool operator==(const Drop&) const = default;
};

class FlowTest : public PlayTest {
 protected:
  // Presses above the plank's high end, holds, lets go and lets the water settle.
  std::vector<Drop> PourAndSettle(int holdFrames, int settleFrames) {
    Play(PlankAndBasin());
    Hold(2);
    Press({-4.5f, 5});
    Hold(holdFrames);
    Release();
    Hold(settleFrames);
    std::vector<Drop> drops;
    for (DynamicParticle* p : Emitter().particleList) {
      Vec3 w = p->node()->Position();
      drops.push_back({w.x, w.y});
    }
    return drops;
  }
};

TEST_F(FlowTest, WaterRunsOffATiltedPlankAndSettlesLevelInTheBasin) {
  std::vector<Drop> drops = PourAndSettle(Frames(4), Frames(8));
  ASSERT_GE(drops.size(), 150u);
  int inBasin = 0, onPlank = 0;
  for (const Drop& d : drops) {
    if (d.x > -1.9f && d.x < 7.9f && d.y < -3 && d.y > -8.7f) ++inBasin;
    if (d.y > -2) ++onPlank;
  }
  // A liquid does not stay on a slope like sand.
  EXPECT_LE(onPlank, static_cast<int>(drops.size()) / 20) << "water left on the plank";
  EXPECT_GE(inBasin, static_cast<int>(drops.size()) * 9 / 10) << "water that reached the basin";

  // The surface: the highest drop in each slice across the basin. A pile
  // under the plank's end would stand far above the rest.
  std::vector<float> top;
  for (float x = -1.4f; x < 7.4f; x += 0.8f) {
    float best = -100;
    for (const Drop& d : drops)
      if (d.x >= x && d.x < x + 0.8f && d.y < -3) best = std::max(best, d.y);
    if (best > -100) top.push_back(best);
  }
  ASSERT_GE(top.size(), 10u) << "the water spread over the whole basin floor";
  auto [lo, hi] = std::minmax_element(top.begin(), top.end());
  EXPECT_LT(*hi - *lo, 0.45f) << "the settled surface is level (world units)";
}

TEST_F(FlowTest, TheSamePourEndsWithTheSameWaterEveryTime) {
  std::vector<Drop> first = PourAndSettle(Frames(2), Frames(1.5f));
  TearDown();
  SetUp();
  std::vector<Drop> second = PourAndSettle(Frames(2), Frames(1.5f));
  ASSERT_GE(first.size(), 50u);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace bt::test
