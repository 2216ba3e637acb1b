// The spring: plate height and coil from the compression, placement snapped
// to the four upright directions, the armed plate released by any collision
// and the Duck thrown.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "mechanisms/Spring.h"
#include "tests/mechanisms/MechStageFixture.h"

namespace bt::test {
namespace {

// Loads spring records and checks how the compression, the rotation and the armed flag shape the
// plate's starting state, then lets physics run to see it released. SpringRecord writes the text,
// Load plays it and keeps the stage in the fixture, and the tests read the plate, its body and the
// coil from the returned spring. Tests that load several springs in a loop destroy the world and
// run a frame between them. An armed plate is a static body until something touches it, which is
// what makes its starting height exact enough to compare.
class SpringTest : public MechStageTest {
 protected:
  static std::string SpringRecord(float r, int trigger, float mass, float compress, float px = 0, float py = 0,
                                  const std::string& variant = "", float sx = 1) {
    // Mass and compression are cut to whole numbers here, so 1.5 would be written as 1; pass whole
    // values.
    return Record("Spring", sx, 1, r, px, py,
                  ",\"isTrrige\":" + std::to_string(trigger) + ",\"mass\":" + std::to_string(int(mass)) +
                      ",\"compressDis\":" + std::to_string(int(compress)),
                  variant);
  }
  Spring* Load(const std::string& record) {
    stage = Play(Document(record));
    return Obj<Spring>(stage, 0);
  }
  LevelStage* stage = nullptr;
};

TEST_F(SpringTest, RecordRoundTrips) {
  for (const std::string& record :
       {SpringRecord(0, 1, 100, 1), SpringRecord(90, 0, 5, 2, 3, -4), SpringRecord(0, 0, 20, 0, 1, 2, "Double")}) {
    std::string once = RoundTrip(record);
    EXPECT_EQ(once, record);
    EXPECT_EQ(RoundTrip(once), once);
  }
}

TEST_F(SpringTest, CompressionSetsPlateHeightAndCoilStretch) {
  // The plate rests at height 3 and each unit of compression lowers it by one. The coil is scaled
  // by height over 3, so compression 1 gives a plate at 2 and a scale of 2/3.
  struct Case { float compress, plateY, coilScale; } cases[] = {{0, 3, 1}, {1, 2, 2.f / 3}, {2, 1, 1.f / 3}};
  for (auto c : cases) {
    // Armed, so the plate holds still where it was put.
    Spring* spring = Load(SpringRecord(0, 1, 100, c.compress));
    ASSERT_NE(spring, nullptr);
    EXPECT_FLOAT_EQ(spring->topTrans->LocalPosition().y, c.plateY) << c.compress;
    EXPECT_NEAR(spring->springRendererTrans->LocalScale().y, c.coilScale, 1e-6) << c.compress;
    LevelStage::DestroyWorld(false);
    engine().RunFrames(1);
  }
}

TEST_F(SpringTest, RotationSnapsToUprightDirectionsAndFreesThePlateAlongTheSpring) {
  constexpr auto alongY = RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation;
  constexpr auto alongX = RigidbodyConstraints2D::FreezePositionY | RigidbodyConstraints2D::FreezeRotation;
  // The nearest quarter turn wins, also across the full circle: 350 goes to 0, not 270. The plate
  // stays free on the axis the spring then lies along, y at 0 and 180, x at 90 and 270. At 45 no
  // direction is nearer, so nothing is chosen.
  struct Case { float r, placed; RigidbodyConstraints2D constraints; } cases[] = {
      {10, 0, alongY}, {100, 90, alongX}, {200, 180, alongY}, {300, 270, alongX}, {350, 0, alongY},
      // On a diagonal: the rotation and the template's constraints stay.
      {45, 45, RigidbodyConstraints2D::FreezeRotation},
  };
  for (auto c : cases) {
    Spring* spring = Load(SpringRecord(c.r, 0, 100, 1));
    ASSERT_NE(spring, nullptr);
    EXPECT_NEAR(spring->node()->LocalRotation(), c.placed, 1e-3) << c.r;
    EXPECT_EQ(spring->topRig->Constraints(), c.constraints) << c.r;
    LevelStage::DestroyWorld(false);
    engine().RunFrames(1);
  }
}

TEST_F(SpringTest, DoubleSpringStandsUprightAtUnitSizeAndNeverWaits) {
  // The record asks for a rotation of 90, a width of 2 and an armed plate; the double variant
  // overrides all three, while mass and compression still apply.
  Spring* spring = Load(SpringRecord(90, 1, 100, 1, 0, 0, "Double", 2));
  ASSERT_NE(spring, nullptr);
  EXPECT_TRUE(spring->isDouble);
  EXPECT_FLOAT_EQ(spring->node()->LocalRotation(), 0);
  EXPECT_EQ(spring->node()->LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_TRUE(spring->topRig->IsDynamic());
  EXPECT_TRUE(spring->topRig2->IsDynamic());
  // The same rule as for a single plate: 3 - 1 = 2.
  EXPECT_FLOAT_EQ(spring->doubleSprite->LocalPosition().y, 2);
  EXPECT_FLOAT_EQ(spring->topRig2->Mass(), 100);
}

TEST_F(SpringTest, MissingOrNonIntegerKeysFailTheLoad) {
  // The first three records each leave out one required key; the last two give isTrrige as text
  // and as a fraction.
  for (const std::string& own :
       {std::string(",\"mass\":1,\"compressDis\":1"), std::string(",\"isTrrige\":1,\"compressDis\":1"),
        std::string(",\"isTrrige\":1,\"mass\":1"), std::string(",\"isTrrige\":\"1\",\"mass\":1,\"compressDis\":1"),
        std::string(",\"isTrrige\":0.5,\"mass\":1,\"compressDis\":1")}) {
    EXPECT_FALSE(LevelStage::Create(Document(Record("Spring", 1, 1, 0, 0, 0, own))).ok()) << own;
    LevelStage::DestroyWorld(false);
    engine().RunFrames(1);
  }
  // Any integer but 1 means "not armed".
  Spring* spring = Load(SpringRecord(0, 7, 100, 1));
  ASSERT_NE(spring, nullptr);
  EXPECT_FALSE(spring->isTrrige);
}

TEST_F(SpringTest, ArmedPlateHoldsUntilASingleDropTouchesItThenStaysReleased) {
  Spring* spring = Load(SpringRecord(0, 1, 100, 1, 0, 0));
  ASSERT_NE(spring, nullptr);
  // Being static is what holds the plate down against the spring; contact makes it dynamic, and it
  // does not lock again when it rises.
  EXPECT_EQ(spring->topRig->BodyType(), RigidbodyType2D::Static);
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(spring->topTrans->LocalPosition().y, 2);  // held compressed

  Drop({0, 2.6f});
  RunSeconds(0.5f);
  EXPECT_TRUE(spring->topRig->IsDynamic());
  EXPECT_GT(spring->topTrans->LocalPosition().y, 2.5f);  // sprang up toward its rest height
}

TEST_F(SpringTest, ArmedSpringThrowsTheDuckThatLandsOnIt) {
  Spring* spring = Load(SpringRecord(0, 1, 100, 1, 0, 0));
  ASSERT_NE(spring, nullptr);
  Node* duck = Duck({0, 4});
  ASSERT_NE(duck, nullptr);
  float highest = duck->Position().y;
  // Heights count only once the duck has dropped below 3, close to the plate held at 2, so the
  // peak measured is that of the throw and not of anything before the landing.
  bool fellFirst = false;
  for (int frame = 0; frame < 150; ++frame) {
    engine().RunFrames(1);
    if (duck->Position().y < 3) fellFirst = true;
    if (fellFirst) highest = std::max(highest, duck->Position().y);
  }
  EXPECT_TRUE(fellFirst);
  EXPECT_TRUE(spring->topRig->IsDynamic());
  EXPECT_GT(highest, 7);  // thrown well above where it was dropped from
  // The coil followed the plate while it moved.
  EXPECT_NEAR(spring->springRendererTrans->LocalScale().y, spring->topTrans->LocalPosition().y / 3, 1e-5);
}

TEST_F(SpringTest, UnarmedSpringPushesItsPlateUpAtOnceAndAnEditedOneStaysStill) {
  Spring* spring = Load(SpringRecord(0, 0, 100, 1));
  ASSERT_NE(spring, nullptr);
  RunSeconds(0.3f);
  EXPECT_GT(spring->topTrans->LocalPosition().y, 2.5f);

  // The second spring stands at x = 5, clear of the first, which is still in the world.
  LevelStage* edit = Edit(Document(SpringRecord(0, 0, 100, 1, 5, 0)));
  auto* asleep = Obj<Spring>(edit, 0);
  ASSERT_NE(asleep, nullptr);
  RunSeconds(0.3f);
  EXPECT_FALSE(asleep->isWake);
  // In editing even an unarmed spring has a static plate, so it keeps the height set by the
  // compression, 3 - 1 = 2, however long the engine runs.
  EXPECT_EQ(asleep->topRig->BodyType(), RigidbodyType2D::Static);
  EXPECT_FLOAT_EQ(asleep->topTrans->LocalPosition().y, 2);
  // Height and coil are recomputed inside the call, with no frame needed: 3 - 2 = 1 for the plate
  // and 1/3 for the coil.
  asleep->SetCompressDis(2);  // the editor's slider still moves the plate and coil
  EXPECT_FLOAT_EQ(asleep->topTrans->LocalPosition().y, 1);
  EXPECT_NEAR(asleep->springRendererTrans->LocalScale().y, 1.f / 3, 1e-6);
}

}  // namespace
}  // namespace bt::test
