// Hostile levels started the way a player starts any level (the level list,
// the HUD, a finger held on the screen): what loads plays and takes water;
// what the limits refuse is logged, and nothing aborts the game.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "tests/hud/LevelFlowFixture.h"
#include "tests/level/HostileRecords.h"

namespace bt::test {
namespace {

using namespace hostile;

class HostileLevelTest : public LevelFlowTest {
 protected:
  /// Starts level 1001 with the document and pours for two seconds; the most
  /// water seen at once (a duck that starts out of view restarts the level).
  int PlayAndPour(const std::string& json) {
    Level("1001").LevelJson = json;
    EXPECT_NE(Play("1001"), nullptr);
    int most = 0;
    PressWater();
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      most = std::max(most, Water());
    }
    ReleaseWater();
    Seconds(1);
    return most;
  }
};

TEST_F(HostileLevelTest, ALevelAtTheEdgesOfEveryRangePlaysUnderTheFinger) {
  // Whatever the ducks do there (they may fall out and restart the level),
  // every start loads the whole level and the game runs on.
  LogCapture log;
  PlayAndPour(hostile::Level(EdgeRecords()));
  EXPECT_FALSE(log.Contains("did not load fully"));
  EXPECT_NE(Stage(), nullptr);
  EXPECT_NE(Hud(), nullptr);
}

TEST_F(HostileLevelTest, AHugeFanStopsTheLoadAtItsRecordAndTheRestIsPlayed) {
  // A fan 1e10 wide aborted the game inside Box2D once water reached it.
  LogCapture log;
  EXPECT_GT(PlayAndPour(hostile::Level({kFloor, kDuck, With(kFan, "sx", "1e10"), kBox})), 0);
  EXPECT_TRUE(log.Contains("level 1001 did not load fully: root[2]: \"Fan\": \"sx\" is 1E+10, outside 0.05 to 500"));
  ASSERT_NE(Stage(), nullptr);
  EXPECT_EQ(Stage()->LiveObjectCount(), 2u);
}

}  // namespace
}  // namespace bt::test
