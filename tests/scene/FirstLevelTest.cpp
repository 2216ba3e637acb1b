// The shipped first level, played from its document the way a new player
// would: hold the finger behind the duck until the water carries it home.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/water/WaterPlay.h"

namespace bt::test {
namespace {

class FirstLevelTest : public PlayTest {};

TEST_F(FirstLevelTest, HoldingTheFingerBehindTheDuckWinsLevel1001) {
  std::ifstream in(std::string(BRIMTIDE_SOURCE_LEVELS) + "/1001.json");
  ASSERT_TRUE(in) << "levels/1001.json is missing";
  std::stringstream text;
  text << in.rdbuf();
  // Anywhere behind the duck on the ledge will do.
  for (float x : {-7.5f, -6.0f, -4.0f, -2.5f}) {
    LevelStage* stage = Play(text.str());
    ASSERT_EQ(stage->loadedObj.size(), 6u);  // plank, wall, duck, tub, wall and the tutorial label
    Press({x, 0});
    int frames = 0;
    while (stage->gameState() == GameState::Starting && frames < Frames(12)) {
      Hold(1);
      ++frames;
    }
    Release();
    EXPECT_EQ(stage->gameState(), GameState::Success) << "finger at " << x << ", after " << frames / 60.0f << " s";
    // Three stars for a first level when the finger is close behind the duck.
    if (x > -5) {
      EXPECT_LT(ParticleGenerator::Inst->WaterCount(), 400) << "finger at " << x;
    }
    Hold(Frames(4));  // the win plays on into the next level behind the black; then the next try
    LevelStage::DestroyWorld(false);
    Hold(1);
  }
}

}  // namespace
}  // namespace bt::test
