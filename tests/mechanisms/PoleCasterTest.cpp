// The pole caster: its record, its pivot, and a fling.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "mechanisms/PoleCaster.h"
#include "tests/mechanisms/TapStageFixture.h"

namespace bt::test {
namespace {

using PoleCasterTest = TapStageTest;

TEST_F(PoleCasterTest, RecordRoundTripsAndNeedsItsForce) {
  std::string rec = Record("PoleCaster", 4, 0.25f, 30, 1, 2, ",\"force\":55.5");
  EXPECT_EQ(RoundTrip(rec), rec);
  // The same kind of record without its force key must fail to load; there is no default force.
  LevelLoad load = LevelStage::Create(Document(Record("PoleCaster", 3, 0.25f, 0, 0, 0)));
  EXPECT_FALSE(load.ok());
}

TEST_F(PoleCasterTest, PivotAtTheRightEndStandsUpright) {
  LevelStage* stage = Edit(Document(Record("PoleCaster", 4, 0.25f, 90, 0, 0, ",\"force\":100")));
  auto* lever = Obj<PoleCaster>(stage, 0);
  ASSERT_TRUE(lever && lever->achorTrans);
  // The lever is 4 long, so its right end lies at local x = 2, and the hinge anchor must match it.
  // The pivot's world rotation stays 0 although the lever is turned by 90; DeltaAngle also accepts
  // 360 as upright.
  EXPECT_NEAR(lever->achorTrans->LocalPosition().x, 2, 1e-5);
  EXPECT_NEAR(Mathf::DeltaAngle(lever->achorTrans->Rotation(), 0), 0, 1e-3);
  EXPECT_NEAR(lever->node()->GetComponent<HingeJoint2D>()->anchor.x, 2, 1e-5);
  // Turned a quarter up, the left end is the lower one; the push is still world up.
  Vec2 p = lever->PushPoint();
  // The left end is (-2, 0) in the lever's own space, and a turn of 90 degrees takes it to (0,
  // -2).
  EXPECT_NEAR(p.x, 0, 1e-4);
  EXPECT_NEAR(p.y, -2, 1e-4);
}

TEST_F(PoleCasterTest, FlingsWhatSitsOnIt) {
  // The lever spans x from -1.5 to 1.5 with its pivot at 1.5, so the ball at -1 sits near the free
  // end, 2.5 from the pivot.
  LevelStage* stage = Play(Document(Record("PoleCaster", 3, 0.25f, 0, 0, 0, ",\"force\":100") + "," +
                                    Record("Primitives", 1, 1, 0, -1, 0.7f, "", "Ball")));
  auto* ball = Obj<Primitives>(stage, 1);
  ASSERT_TRUE(ball);
  float peak = -100;
  for (int i = 0; i < 90; ++i) {
    engine().Frame();
    // The highest point is tracked frame by frame, because the ball may already be falling again
    // when the 90 frames, 1.5 s, are over.
    peak = std::max(peak, ball->node()->Position().y);
  }
  EXPECT_GT(peak, 3) << "the ball was thrown well above the lever";
  auto* hinge = Obj<PoleCaster>(stage, 0)->node()->GetComponent<HingeJoint2D>();
  EXPECT_NEAR(hinge->JointAngle(), -40, 3) << "the lever rests against its stop";
}

}  // namespace
}  // namespace bt::test
