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
  LevelStage* stage = Play(text.str());
  ASSERT_EQ(stage->loadedObj.size(), 4u);

  Press({-6, 0});
  int frames = 0;
  while (stage->gameState() == GameState::Starting && frames < Frames(12)) {
    Hold(1);
    ++frames;
  }
  Release();
  EXPECT_EQ(stage->gameState(), GameState::Success) << "after " << frames / 60.0f << " s";
  EXPECT_LT(ParticleGenerator::Inst->WaterCount(), 400) << "three stars are within reach";
}

}  // namespace
}  // namespace bt::test
