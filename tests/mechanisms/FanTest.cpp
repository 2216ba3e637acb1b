// The fan: its record, the push along its region, bodies blown inside the
// swept box and left alone outside it, and the editor's outline.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "mechanisms/Fan.h"
#include "tests/mechanisms/FlowMechanismFixture.h"

namespace bt::test {
namespace {

class FanTest : public FlowMechanismTest {
 protected:
  static std::string FanRecord(float px, float py, float r, float height, float width, float maxForce,
                               float minForce) {
    return Record("Fan", 1, 1, r, px, py,
                  ",\"height\":" + FormatFloat(height) + ",\"width\":" + FormatFloat(width) +
                      ",\"MaxForce\":" + FormatFloat(maxForce) + ",\"MinForce\":" + FormatFloat(minForce));
  }
  Fan* Load(const std::string& record) {
    LevelStage* stage = Play(Document(record));
    return stage ? First<Fan>(stage) : nullptr;
  }
};

TEST_F(FanTest, RecordRoundTripsAndEachKeyIsRequired) {
  std::string doc = Document(FanRecord(1.5f, -2, 90, 8, 2.5f, 30, 10));
  std::string first = Play(doc)->GetJson();
  EXPECT_EQ(first, doc);
  LevelStage::DestroyWorld(false);
  engine().Frame();
  EXPECT_EQ(Play(first)->GetJson(), first);
  LevelStage::DestroyWorld(false);
  engine().Frame();

  for (const char* key : {"height", "width", "MaxForce", "MinForce"}) {
    bt::Json record = bt::Json::parse(FanRecord(0, 0, 0, 10, 3, 20, 20));
    record.erase(key);
    std::string error = PlayFails(Document(record.dump()));
    EXPECT_NE(error.find(key), std::string::npos) << error;
    LevelStage::DestroyWorld(false);
    engine().Frame();
  }
}

TEST_F(FanTest, AccelerationRunsFromMaxAtTheBaseToMinAtTheFarEnd) {
  Fan* fan = Load(FanRecord(0, 0, 0, 10, 3, 30, 10));
  ASSERT_TRUE(fan);
  struct Case {
    float y, expected;
  } cases[] = {{5, 20}, {0, 30}, {-1, 30}, {10, 10}, {10.05f, 10}, {2.5f, 25}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(fan->AccelerationAt(c.y), c.expected) << c.y;
  fan->SetParameter(10, 3, 20, 20);
  for (float y : {-1.0f, 0.0f, 4.0f, 10.0f}) EXPECT_FLOAT_EQ(fan->AccelerationAt(y), 20) << y;
  // A region of no length gives the fan's own push, never a division by zero.
  fan->SetParameter(0, 3, 30, 10);
  EXPECT_FLOAT_EQ(fan->AccelerationAt(0.05f), 30);
}

TEST_F(FanTest, RegionLookFollowsTheHeight) {
  Fan* fan = Load(FanRecord(0, 0, 0, 8, 3, 20, 20));
  ASSERT_TRUE(fan && fan->particle && fan->fengSprite);
  EXPECT_FLOAT_EQ(fan->particle->startLifetime.min, 0.8f);
  EXPECT_FLOAT_EQ(fan->fengSprite->LocalPosition().y, 4);
  EXPECT_FLOAT_EQ(fan->fengSprite->LocalScale().x, 8 * 0.15f);
  // In play there is no outline.
  EXPECT_EQ(fan->_line, nullptr);
}

// Drops and the Duck inside the swept box rise; those beside it, though under
// the drawn outline, fall.
TEST_F(FanTest, LiftsWaterAndTheDuckInsideItsSweptBoxOnly) {
  Play(Document(FanRecord(0, 0, 0, 8, 3, 20, 20)));
  Node* duck = Duck({0, 3});
  Rigidbody2D* inside = Drop({0.3f, 1.5f});
  Rigidbody2D* beside = Drop({1.0f, 1.5f});  // inside the outline (1.5), outside the box (0.75)
  RunSeconds(0.5f);
  EXPECT_GT(inside->Position().y, 1.8f);
  EXPECT_GT(inside->Velocity().y, 0);
  EXPECT_GT(duck->Position().y, 3.3f);
  EXPECT_LT(beside->Position().y, 1.0f);
  EXPECT_LT(beside->Velocity().y, 0);
}

TEST_F(FanTest, TheDuckBesideTheRegionFalls) {
  Play(Document(FanRecord(0, 0, 0, 8, 3, 20, 20)));
  Node* duck = Duck({2.5f, 3});
  RunSeconds(0.5f);
  EXPECT_LT(duck->Position().y, 2.2f);
}

TEST_F(FanTest, TurnedOverItBlowsDownward) {
  Play(Document(FanRecord(0, 0, 180, 6, 3, 20, 20)));
  Rigidbody2D* drop = Drop({0, -2}, {}, 0);
  RunSeconds(0.25f);
  EXPECT_LT(drop->Velocity().y, -2);
  EXPECT_NEAR(drop->Position().x, 0, 0.01f);
}

TEST_F(FanTest, RopeLinksAreNotBlown) {
  Play(Document(FanRecord(0, 0, 0, 8, 3, 20, 20)));
  Rigidbody2D* link = Drop({0, 2}, {}, 0);
  link->node()->layer = Layers::NameToLayer("Rope");
  RunSeconds(0.25f);
  EXPECT_NEAR(link->Velocity().y, 0, 1e-4f);
}

// In the editor the fan is asleep: it shows the region's outline, moves
// nothing, and the outline follows the fan.
TEST_F(FanTest, AsleepInTheEditorItDrawsTheOutlineAndBlowsNothing) {
  LevelLoad load = LevelStage::LoadAllObjToEditing(Document(FanRecord(2, 1, 90, 6, 2, 20, 20)));
  ASSERT_TRUE(load.ok()) << load.error;
  Fan* fan = First<Fan>(load.stage);
  ASSERT_TRUE(fan);
  EXPECT_FALSE(fan->isWake);
  LineRenderer* line = fan->_line;
  ASSERT_TRUE(line);
  EXPECT_EQ(fan->Line(), line);
  ASSERT_EQ(line->positionCount(), 5);
  // Turned 90 degrees: fan-local (w/2, 0.1) lies at (2 - 0.1, 1 + 1).
  const Vec2 expected[5] = {{1.9f, 2}, {1.9f, 0}, {-4, 0}, {-4, 2}, {1.9f, 2}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(line->GetPosition(i).x, expected[i].x, 1e-4f) << i;
    EXPECT_NEAR(line->GetPosition(i).y, expected[i].y, 1e-4f) << i;
  }
  Rigidbody2D* drop = Drop({0, 1}, {}, 0);
  RunSeconds(0.25f);
  EXPECT_NEAR(drop->Velocity().x, 0, 1e-4f);
}

}  // namespace
}  // namespace bt::test
