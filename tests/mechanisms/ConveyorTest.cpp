// The conveyor: its record, its direction rule, the push of each run and a
// Duck carried along the belt.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanisms/Conveyor.h"
#include "mechanisms/ConveyorCollider.h"
#include "tests/mechanisms/FlowMechanismFixture.h"

namespace bt::test {
namespace {

// Exercises a conveyor belt from its saved record to the motion it gives a body. Belt builds a
// record, Load starts a stage and fetches the conveyor, and Run picks the push component of the
// upper or lower run. The force tests call Push directly on crates placed away from the belt, so
// the numbers come from one call, while the Duck tests let the simulation make the contact. Loose
// bodies do not belong to the stage, so a loop that must start clean destroys them as well as the
// world.
class ConveyorTest : public FlowMechanismTest {
 protected:
  // Power and isright are pasted in as raw JSON text, which lets a test pass a quoted string such
  // as "fast" as easily as a number.
  static std::string Belt(float px, float py, const std::string& power, const std::string& isright, float r = 0,
                          float sx = 6) {
    return Record("Conveyor", sx, 0.5f, r, px, py, ",\"power\":" + power + ",\"isright\":" + isright);
  }
  Conveyor* Load(const std::string& record) {
    LevelStage* stage = Play(Document(record));
    return stage ? First<Conveyor>(stage) : nullptr;
  }
  // The push component sits on the same node as the run's collider, so it is reached through that
  // collider rather than through the belt.
  static ConveyorCollider* Run(Conveyor& belt, bool top) {
    return (top ? belt.topCol : belt.bottomCol)->node()->GetComponent<ConveyorCollider>();
  }
};

// The text must match exactly, including key order and number format, and the saved text is loaded
// and saved once more to show that a second pass changes nothing.
TEST_F(ConveyorTest, RecordRoundTripsAndWritesIsRightAsZeroForRightward) {
  for (const char* own : {",\"power\":1.5,\"isright\":0", ",\"power\":-2,\"isright\":1"}) {
    std::string doc = Document(Record("Conveyor", 5, 0.5f, 30, 1, -2, own));
    LevelStage* stage = Play(doc);
    std::string first = stage->GetJson();
    EXPECT_EQ(first, doc);
    LevelStage::DestroyWorld(false);
    engine().Frame();
    EXPECT_EQ(Play(first)->GetJson(), first);
    LevelStage::DestroyWorld(false);
    engine().Frame();
  }
}

TEST_F(ConveyorTest, MissingKeysFailAndANonNumericPowerReadsAsZero) {
  // The error has to name the missing key, so that a broken level can be traced to its cause.
  EXPECT_NE(PlayFails(Document(Record("Conveyor", 4, 0.5f, 0, 0, 0, ",\"isright\":0"))).find("power"),
            std::string::npos);
  LevelStage::DestroyWorld(false);
  EXPECT_NE(PlayFails(Document(Record("Conveyor", 4, 0.5f, 0, 0, 0, ",\"power\":1"))).find("isright"),
            std::string::npos);
  LevelStage::DestroyWorld(false);
  Conveyor* belt = Load(Belt(0, 0, "\"fast\"", "0"));
  // A text power does not fail the load as a missing one does; it becomes 0 and is saved back as
  // the number 0.
  ASSERT_TRUE(belt);
  EXPECT_EQ(belt->power(), 0);
  EXPECT_NE(belt->GetJson().find("\"power\":0,"), std::string::npos);
}

TEST_F(ConveyorTest, OnlyTheTextZeroMeansRightward) {
  struct Case {
    const char* value;
    bool right;
  } cases[] = {{"0", true}, {"\"0\"", true}, {"1", false}, {"\"1\"", false}, {"2", false}, {"\"yes\"", false}};
  // The number 0 and the string "0" both mean rightward. Anything else here, including 2 and
  // "yes", means leftward, so the value is not treated as a yes/no word.
  for (const Case& c : cases) {
    Conveyor* belt = Load(Belt(0, 0, "1", c.value));
    ASSERT_TRUE(belt) << c.value;
    EXPECT_EQ(belt->IsRight(), c.right) << c.value;
    // The arrow points the way the upper run carries.
    EXPECT_EQ(belt->arrow->flipX, !c.right) << c.value;
    LevelStage::DestroyWorld(false);
    engine().Frame();
  }
}

TEST_F(ConveyorTest, LayoutFollowsTheBeltWidth) {
  Conveyor* belt = Load(Belt(0, 0, "1", "0", 0, 7));
  ASSERT_TRUE(belt);
  // For a width of 7 the wheels sit at half of it, 3.5 to either side, and the arrow is one unit
  // shorter than the belt, 7 - 1 = 6.
  EXPECT_FLOAT_EQ(belt->leftCircle->LocalPosition().x, -3.5f);
  EXPECT_FLOAT_EQ(belt->rightCircle->LocalPosition().x, 3.5f);
  EXPECT_FLOAT_EQ(belt->arrow->size.x, 6);
  EXPECT_FLOAT_EQ(belt->topCol->Size().x, 7);
  EXPECT_FLOAT_EQ(belt->bottomCol->Size().x, 7);
  EXPECT_FLOAT_EQ(belt->bottomCol->Size().y, belt->topCol->Size().y);
  EXPECT_FLOAT_EQ(belt->node()->GetComponent<SpriteRenderer>()->size.x, 7);
}

TEST_F(ConveyorTest, WheelsTurnClockwiseForARightwardBeltAndWithThePowersSign) {
  struct Case {
    const char* power;
    const char* isright;
    float perFrame;
  } cases[] = {{"1", "0", -16}, {"1", "1", 16}, {"-2", "0", 32}};
  // The turn per frame is -16 times the power, with the sign flipped for a leftward belt. Power -2
  // rightward gives +32, so two frames add up to 64. The accumulated angle in rotateVec is not
  // wrapped, whereas the wheel's own rotation is compared after normalizing.
  for (const Case& c : cases) {
    Conveyor* belt = Load(Belt(0, 0, c.power, c.isright));
    ASSERT_TRUE(belt);
    engine().RunFrames(2);
    EXPECT_FLOAT_EQ(belt->rotateVec.z, 2 * c.perFrame) << c.power << " " << c.isright;
    EXPECT_NEAR(belt->leftCircle->Rotation(), Mathf::NormalizeAngle(2 * c.perFrame), 1e-3f);
    LevelStage::DestroyWorld(false);
    engine().Frame();
  }
}

TEST_F(ConveyorTest, PushGrowsWithWeightShrinksWithTiltAndReversesOnTheLowerRun) {
  const float g = std::fabs(Physics2D::Gravity().y);
  struct Case {
    const char* power;
    const char* isright;
    float tilt;
    bool top;
    float friction;  // < 0: the body has no material of its own
    float expected;  // force x for a body of mass 2
  } cases[] = {
      {"1", "0", 0, true, -1, 2 * g + 1},                    // rightward upper run
      {"1", "0", 0, false, -1, -(2 * g + 1)},                // its lower run pushes back
      {"1", "1", 0, true, -1, -(2 * g + 1)},                 // leftward belt
      {"1", "1", 0, false, -1, 2 * g + 1},
      {"1", "0", 60, true, -1, 0.5f * (2 * g + 1)},          // cos 60
      {"1", "0", 0, true, 0, 1},                             // ice: the power alone
      {"1", "0", 0, true, 0.5f, 0.5f * 2 * g + 1},
      {"-2", "0", 0, true, -1, 2 * g + 2},                   // |power|, still rightward
  };
  // The expected force is (friction * mass * g + |power|) * cos(tilt), with friction 1 for a body
  // that has no material. If g were 10, a mass of 2 and power 1 would give 21 on the flat, 10.5 at
  // 60 degrees, 11 with friction 0.5 and 1 on ice. The sign flips once for the lower run and once
  // for a leftward belt, so both together point right again.
  for (const Case& c : cases) {
    Conveyor* belt = Load(Belt(0, 0, c.power, c.isright, c.tilt));
    ASSERT_TRUE(belt);
    // No gravity and a start 5 units up keep the crate off the belt, leaving the direct Push call
    // as the one under test.
    Rigidbody2D* body = Crate({0, 5}, {0.5f, 0.5f}, 2, {}, 0);
    if (c.friction >= 0) body->sharedMaterial = PhysicsMaterial2D::Make(c.friction, 0);
    Physics2D::SyncTransforms();  // the body takes its mass
    EXPECT_TRUE(Run(*belt, c.top)->Push(*body));
    EXPECT_NEAR(Run(*belt, c.top)->force.x, c.expected, 1e-3f) << c.power << c.isright << c.tilt << c.top;
    EXPECT_EQ(Run(*belt, c.top)->force.y, 0);
    LevelStage::DestroyWorld(false);
    Engine::Destroy(body->node());
    engine().Frame();
  }
}

TEST_F(ConveyorTest, NoPushAtTheSpeedCapOrOnAVerticalBelt) {
  Conveyor* belt = Load(Belt(0, 0, "1", "0"));
  ASSERT_TRUE(belt);
  ConveyorCollider* top = Run(*belt, true);
  // The cap looks at signed speed along the belt, not its size: 20 to the right is refused and
  // 19.5 is pushed, while 30 to the left is pushed although it is faster than both.
  Rigidbody2D* fast = Crate({0, 5}, {0.5f, 0.5f}, 1, {20, 0}, 0);
  Rigidbody2D* against = Crate({3, 5}, {0.5f, 0.5f}, 1, {-30, 0}, 0);
  Rigidbody2D* slow = Crate({-3, 5}, {0.5f, 0.5f}, 1, {19.5f, 0}, 0);
  EXPECT_FALSE(top->Push(*fast));
  EXPECT_TRUE(top->Push(*against));
  EXPECT_TRUE(top->Push(*slow));
  LevelStage::DestroyWorld(false);
  engine().Frame();

  Conveyor* upright = Load(Belt(0, 0, "1", "0", 90));
  ASSERT_TRUE(upright);
  // The crate outlived the first stage because it was created outside it. The result of Push is
  // left unchecked here; what counts is that cos 90 takes the force to zero, within float
  // rounding.
  Run(*upright, true)->Push(*against);
  EXPECT_NEAR(Run(*upright, true)->force.x, 0, 1e-4f);

  // With power 0 the cap is 0: only bodies moving against the belt are pushed.
  LevelStage::DestroyWorld(false);
  engine().Frame();
  Conveyor* idle = Load(Belt(0, 0, "0", "0"));
  Rigidbody2D* still = Crate({0, 8}, {0.5f, 0.5f}, 1, {}, 0);
  EXPECT_FALSE(Run(*idle, true)->Push(*still));
  EXPECT_TRUE(Run(*idle, true)->Push(*against));
}

TEST_F(ConveyorTest, ACopiedBeltKeepsOnePushPerRun) {
  Conveyor* belt = Load(Belt(0, 0, "1", "0"));
  ASSERT_TRUE(belt);
  belt->Json = bt::Json::parse(belt->GetJson());
  // Deserializing again onto a belt that is already set up must reuse the push components, since a
  // second one on the same run could push a body twice.
  ASSERT_TRUE(belt->CopyDeserialization(belt->originalPos, belt->originalScale, belt->originalRotation));
  EXPECT_EQ(belt->topCol->node()->GetComponents<ConveyorCollider>().size(), 1u);
  EXPECT_EQ(belt->bottomCol->node()->GetComponents<ConveyorCollider>().size(), 1u);
}

// The Duck set down on the middle of a belt rides it the way the arrow points.
TEST_F(ConveyorTest, CarriesTheDuckInItsDirection) {
  struct Case {
    const char* isright;
    float sign;
  } cases[] = {{"0", 1}, {"1", -1}};
  for (const Case& c : cases) {
    Play(Document(Belt(0, 0, "0.5", c.isright)));
    // Half the recorded belt height, 0.25, plus the Duck's radius, 0.45, makes 0.70, so a centre
    // at 0.75 starts just above the belt.
    Node* duck = Duck({0, 0.75f});
    RunSeconds(1);
    // Multiplying by the sign lets one comparison serve both directions: a leftward ride to x =
    // -1.2 becomes 1.2 and passes.
    EXPECT_GT(c.sign * duck->Position().x, 1.0f) << "isright " << c.isright;
    // Carried along the top, not dropped through it.
    EXPECT_GT(duck->Position().y, 0.4f);
    LevelStage::DestroyWorld(false);
    Engine::Destroy(duck);
    engine().Frame();
  }
}

// With the belt standing still, the Duck stays put: the motion comes from the belt.
TEST_F(ConveyorTest, AStillBeltLeavesARestingDuckWhereItIs) {
  Play(Document(Belt(0, 0, "0", "0")));
  Node* duck = Duck({0, 0.75f});
  RunSeconds(0.5f);
  EXPECT_NEAR(duck->Position().x, 0, 0.05f);
}

}  // namespace
}  // namespace bt::test
