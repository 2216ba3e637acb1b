// The moving cube: legs along its path at its speed, turns at the ends, loops
// on a closed path, carries what rests on it, draws its track.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "mechanisms/MoveCube.h"
#include "tests/mechanisms/MechStageFixture.h"

namespace bt::test {
namespace {

class MoveCubeTest : public MechStageTest {
 protected:
  static std::string CubeRecord(float px, float py, const std::string& speed, const std::string& vec) {
    return Record("MoveCube", 1, 1, 0, px, py, ",\"speed\":" + speed + ",\"vec\":\"" + vec + "\"");
  }
  MoveCube* Load(const std::string& record) {
    stage = Play(Document(record));
    return Obj<MoveCube>(stage, 0);
  }
  float X(MoveCube* cube) { return cube->node()->LocalPosition().x; }
  LevelStage* stage = nullptr;
};

TEST_F(MoveCubeTest, RecordRoundTrips) {
  for (const std::string& record :
       {CubeRecord(4, 0, "2", "0|0|4|0|"), CubeRecord(1, 1, "0.5", "-1.5|2|3|-0.25|7|7|"), CubeRecord(0, 0, "1", "")}) {
    EXPECT_EQ(RoundTrip(record), record);
  }
}

TEST_F(MoveCubeTest, MissingKeysOrABadPointFailTheLoad) {
  for (const std::string& own : {std::string(",\"vec\":\"0|0|\""), std::string(",\"speed\":1"),
                                 std::string(",\"speed\":1,\"vec\":\"0|x|4|0|\"")}) {
    EXPECT_FALSE(LevelStage::Create(Document(Record("MoveCube", 1, 1, 0, 0, 0, own))).ok()) << own;
    LevelStage::DestroyWorld(false);
    engine().RunFrames(1);
  }
}

TEST_F(MoveCubeTest, TravelsBackAndForthAlongAnOpenPathAtItsSpeed) {
  // Saved on the last point: it leaves at once toward the first.
  MoveCube* cube = Load(CubeRecord(4, 0, "2", "0|0|4|0|"));
  ASSERT_NE(cube, nullptr);
  RunSeconds(1);
  EXPECT_NEAR(X(cube), 2, 0.1f);
  EXPECT_LT(cube->rigidbody2D->Velocity().x, 0);
  RunSeconds(1.1f);
  EXPECT_NEAR(X(cube), 0, 0.2f);  // reached (0, 0) after 2 s and turned
  RunSeconds(0.9f);
  EXPECT_NEAR(X(cube), 2, 0.2f);
  EXPECT_GT(cube->rigidbody2D->Velocity().x, 0);
  RunSeconds(1);
  EXPECT_NEAR(X(cube), 4, 0.2f);  // back at the far end after 4 s
  EXPECT_NEAR(cube->node()->LocalPosition().y, 0, 1e-4);
}

TEST_F(MoveCubeTest, AClosedPathGoesDownTheListFirstThenRoundForEver) {
  MoveCube* cube = Load(CubeRecord(0, 0, "2", "0|0|2|0|2|2|0|0|"));
  ASSERT_NE(cube, nullptr);
  std::vector<Vec3> targets;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    engine().RunFrames(1);
    if (targets.empty() || targets.back() != cube->targetpostion) targets.push_back(cube->targetpostion);
  }
  std::vector<Vec3> expected = {{2, 2, 0}, {2, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 0, 0}, {2, 0, 0}};
  ASSERT_GE(targets.size(), expected.size());
  targets.resize(expected.size());
  EXPECT_EQ(targets, expected);
}

TEST_F(MoveCubeTest, NoSpeedOrASinglePointOrSittingOnTheFirstTargetKeepsItStill) {
  struct Case { float px; const char* speed; const char* vec; } cases[] = {
      {4, "0", "0|0|4|0|"}, {1, "3", "5|5|"}, {0, "3", "0|0|4|0|"}};
  for (auto c : cases) {
    MoveCube* cube = Load(CubeRecord(c.px, 0, c.speed, c.vec));
    ASSERT_NE(cube, nullptr);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(X(cube), c.px) << c.vec;
    LevelStage::DestroyWorld(false);
    engine().RunFrames(1);
  }
}

TEST_F(MoveCubeTest, CarriesACrateRestingOnIt) {
  MoveCube* cube = Load(CubeRecord(6, 0, "1.5", "0|0|6|0|"));
  ASSERT_NE(cube, nullptr);
  Node* crate = Node::Create("Crate");
  crate->SetPosition({6, 0.85f, 0});
  crate->AddComponent<Rigidbody2D>();
  crate->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
  RunSeconds(2);
  EXPECT_NEAR(X(cube), 3, 0.1f);
  EXPECT_NEAR(crate->Position().x, X(cube), 0.3f);  // rode along
  EXPECT_GT(crate->Position().y, 0.6f);             // still on top
}

TEST_F(MoveCubeTest, TrackIsDrawnPerSegmentBehindTheSceneAndGrowsWithEachPointAdded) {
  LevelStage* edit = Edit(Document(CubeRecord(0, 0, "1", "0|0|3|4|3|0|")));
  auto* cube = Obj<MoveCube>(edit, 0);
  ASSERT_NE(cube, nullptr);
  ASSERT_EQ(cube->linelist.size(), 2u);
  LineRenderer* first = cube->linelist[0].Get();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->positionCount(), 2);
  EXPECT_EQ(first->GetPosition(0), (Vec3{0, 0, 1}));
  EXPECT_EQ(first->GetPosition(1), (Vec3{3, 4, 1}));
  // Square tiles: the texture repeats once per line width along the 5 units.
  EXPECT_NEAR(first->material().mainTextureScale.x, 5 / first->widthMultiplier, 1e-3);

  cube->SetVec({0, 0, 0});
  EXPECT_EQ(cube->linelist.size(), 3u);
  RunSeconds(0.5f);  // asleep in the editor: the track is there, the cube stays
  EXPECT_EQ(cube->node()->LocalPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(cube->GetJson(), CubeRecord(0, 0, "1", "0|0|3|4|3|0|0|0|"));

  // Adding a point redraws the whole track, so `first` is gone by now.
  ASSERT_NE(cube->linelist[0].Get(), nullptr);
  WeakRef<Node> line = cube->linelist[0]->node();
  EXPECT_TRUE(line);
  LevelStage::DestroyWorld(true);
  engine().RunFrames(1);
  EXPECT_FALSE(line);
}

}  // namespace
}  // namespace bt::test
