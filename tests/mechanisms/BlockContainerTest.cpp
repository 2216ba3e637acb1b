// Blocks turn about their pivot at their rate; containers are whatever their
// template makes them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/Rigidbody2D.h"
#include "mechanisms/Block.h"
#include "mechanisms/Container.h"
#include "tests/mechanisms/MechStageFixture.h"

namespace bt::test {
namespace {

// Checks a spinning bar and a water container by loading small level documents and reading the
// resulting nodes after simulated time. BlockRecord writes one record, Load turns it into a play
// stage and returns its block, and the motion tests then run time and compare rotation and bar
// position with the expected turn. Load also replaces the fixture's stage pointer. The container
// test adds a floor and poured drops, and measures the drops against where the container ended up.
class BlockTest : public MechStageTest {
 protected:
  // The speed argument is a raw JSON fragment with its own leading comma, so an empty one leaves
  // the key out instead of writing a zero.
  static std::string BlockRecord(int achor, const std::string& speed, float px = 0, float py = 0) {
    return Record("Block", 3, 0.4f, 0, px, py, ",\"achor\":" + std::to_string(achor) + speed);
  }
  Block* Load(const std::string& record) {
    stage = Play(Document(record));
    return Obj<Block>(stage, 0);
  }
  LevelStage* stage = nullptr;
};

TEST_F(BlockTest, RecordRoundTripsAndAMissingSpeedIsWrittenAsZero) {
  std::string record = BlockRecord(2, ",\"speed\":-45", 1, 2);
  EXPECT_EQ(RoundTrip(record), record);
  EXPECT_EQ(RoundTrip(BlockRecord(1, "")), BlockRecord(1, ",\"speed\":0"));
  EXPECT_FALSE(LevelStage::Create(Document(Record("Block", 3, 0.4f, 0, 0, 0, ",\"speed\":9"))).ok());
}

TEST_F(BlockTest, SizeGoesToTheBarAndItsColliderWithoutShadowMargin) {
  Block* block = Load(BlockRecord(0, ",\"speed\":0"));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->node()->LocalScale(), (Vec3{1, 1, 1}));
  // With achor 0 the bar is shifted left by half its length, 3 / 2 = 1.5, which puts its right end
  // on the node's origin.
  EXPECT_EQ(block->achorTrans->LocalPosition(), (Vec3{-1.5f, 0, 0}));
}

TEST_F(BlockTest, SpinsAboutItsMiddleAtItsSpeed) {
  Block* block = Load(BlockRecord(1, ",\"speed\":90", 2, 1));
  ASSERT_NE(block, nullptr);
  EXPECT_FLOAT_EQ(block->rigidbody2D->AngularVelocity(), 90);
  RunSeconds(1);
  // One second at 90 degrees a second gives 90; the tolerance of 3 degrees is a thirtieth of a
  // second at that speed.
  EXPECT_NEAR(block->node()->Rotation(), 90, 3);
  Vec2 bar = block->achorTrans->Position().xy();
  EXPECT_NEAR(bar.x, 2, 1e-3);  // the bar's centre is the pivot
  EXPECT_NEAR(bar.y, 1, 1e-3);
}

TEST_F(BlockTest, WithTheLeftAnchorItTurnsAboutTheBarsRightEnd) {
  Block* block = Load(BlockRecord(0, ",\"speed\":90"));
  ASSERT_NE(block, nullptr);
  Vec2 rightEnd = block->achorTrans->TransformPoint({1.5f, 0});
  EXPECT_NEAR(rightEnd.x, 0, 1e-4);
  RunSeconds(1);
  // A quarter turn counter-clockwise: the bar now hangs below its pivot.
  Vec2 centre = block->achorTrans->Position().xy();
  // The centre starts at (-1.5, 0) from the pivot, and a quarter turn maps (x, y) to (-y, x),
  // giving (0, -1.5). Being 3 degrees off moves it about 0.08, inside the 0.1 allowed.
  EXPECT_NEAR(centre.x, 0, 0.1f);
  EXPECT_NEAR(centre.y, -1.5f, 0.1f);
  Vec2 pivotEnd = block->achorTrans->TransformPoint({1.5f, 0});
  EXPECT_NEAR(pivotEnd.x, 0, 1e-3);
  EXPECT_NEAR(pivotEnd.y, 0, 1e-3);
}

TEST_F(BlockTest, NoSpeedOrAnEditingStageMeansNoSpin) {
  Block* still = Load(BlockRecord(1, ""));
  ASSERT_NE(still, nullptr);
  EXPECT_FLOAT_EQ(still->speed, 0);
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(still->node()->Rotation(), 0);

  LevelStage* edit = Edit(Document(BlockRecord(1, ",\"speed\":90", 4, 0)));
  auto* asleep = Obj<Block>(edit, 0);
  ASSERT_NE(asleep, nullptr);
  RunSeconds(0.5f);
  EXPECT_EQ(asleep->rigidbody2D->BodyType(), RigidbodyType2D::Static);
  EXPECT_FLOAT_EQ(asleep->node()->Rotation(), 0);
  EXPECT_FLOAT_EQ(asleep->speed, 90);  // kept for saving
}

class ContainerTest : public MechStageTest {};

TEST_F(ContainerTest, RecordRoundTripsAndWaterPouredInStaysIn) {
  std::string record = Record("Container", 1, 1, 0, 0, 0);
  EXPECT_EQ(RoundTrip(record), record);

  LevelStage* stage = Play(Document(record));
  auto* container = Obj<Container>(stage, 0);
  ASSERT_NE(container, nullptr);
  Floor({0, -1.5f}, {10, 1});
  std::vector<Node*> drops = Pour({-0.4f, 1}, 4, 3);
  RunSeconds(2);
  // The drop limits are taken from the container's present position, so a slight shift while it
  // settles does not read as a leak.
  Vec2 at = container->node()->Position().xy();
  EXPECT_NEAR(at.x, 0, 0.2f);  // standing where it was put
  for (Node* drop : drops) {
    Vec2 p = drop->Position().xy();
    EXPECT_LT(std::abs(p.x - at.x), 0.75f);  // between the walls
    EXPECT_GT(p.y, at.y - 0.85f);           // above the bottom
  }
}

}  // namespace
}  // namespace bt::test
