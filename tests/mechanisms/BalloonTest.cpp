// Balloons: a breakable object whose record must carry its mass.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "mechanisms/Balloon.h"
#include "tests/mechanisms/TapStageFixture.h"

namespace bt::test {
namespace {

using BalloonTest = TapStageTest;

TEST_F(BalloonTest, KeepsItsMassThroughSaveAndLoad) {
  std::string rec = Record("Balloon", 1, 1, 0, 1, 2, ",\"mass\":0.75");
  // Whole strings are compared, so a changed key order or number format on saving fails here too,
  // not only a lost mass.
  EXPECT_EQ(RoundTrip(rec), rec);
  LevelStage* stage = Play(Document(rec));
  auto* balloon = Obj<Balloon>(stage, 0);
  ASSERT_TRUE(balloon && balloon->rig);
  EXPECT_FLOAT_EQ(balloon->rig->Mass(), 0.75f);
  EXPECT_EQ(balloon->node()->tag, "Balloon");
  EXPECT_EQ(stage->InteractObjs.size(), 1u);
}

TEST_F(BalloonTest, WithoutMassItFailsToLoad) {
  // The next test loads this same record with a mass key added, so the missing key alone makes
  // Create fail.
  EXPECT_FALSE(LevelStage::Create(Document(Record("Balloon", 1, 1, 0, 0, 0))).ok());
}

TEST_F(BalloonTest, RisesAndPopsWhenTapped) {
  LevelStage* stage = Play(Document(Record("Balloon", 1, 1, 0, 0, 0, ",\"mass\":0.5")));
  auto* balloon = Obj<Balloon>(stage, 0);
  ASSERT_TRUE(balloon);
  RunSeconds(1);
  // Read only after the second of play: the balloon has left its starting point by then, and the
  // tap has to land where it is now.
  Vec3 p = balloon->node()->Position();
  EXPECT_GT(p.y, 0.5f) << "a balloon floats up";
  Tap({p.x, p.y});
  EXPECT_EQ(CountLive<Balloon>(stage), 0);
  EXPECT_NE(stage->GameObjParent->FindChild("dianji"), nullptr);
}

}  // namespace
}  // namespace bt::test
