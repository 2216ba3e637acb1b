// The portal: one record for two gates, water and the Duck passing from one
// gate to the other, and the transit mark that keeps them from going
// straight back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Node.h"
#include "level/Seams.h"
#include "mechanisms/Portal.h"
#include "mechanisms/PortalTransfer.h"
#include "tests/mechanisms/FlowMechanismFixture.h"

namespace bt::test {
namespace {

class PortalTest : public FlowMechanismTest {
 protected:
  void SetUp() override {
    FlowMechanismTest::SetUp();
    Seams::Get().replacements.portalSound.Set([this](const std::string& key) { sounds.push_back(key); });
  }

  static std::string PortalRecord(const std::string& r1, const std::string& px1, const std::string& py1,
                                  const std::string& r2, const std::string& px2, const std::string& py2) {
    return "{\"r1\":" + r1 + ",\"px1\":" + px1 + ",\"py1\":" + py1 + ",\"r2\":" + r2 + ",\"px2\":" + px2 +
           ",\"py2\":" + py2 + ",\"prefabType\":\"\",\"type\":\"Portal\"}";
  }
  /// Gate 1 at the origin facing up; gate 2 at (6, 4) facing left (turned 90).
  Portal* LoadPair() {
    LevelStage* stage = Play(Document(PortalRecord("0", "0", "0", "90", "6", "4")));
    Portal* first = stage ? First<Portal>(stage) : nullptr;
    if (first) exitPoint = first->other->point->Position().xy();
    if (first) entryPoint = first->point->Position().xy();
    return first;
  }
  bool RunUntilMarked(Node* n, int frames = 120) {
    return RunUntil([n] { return PortalTransfer::InTransit(*n); }, frames);
  }

  std::vector<std::string> sounds;
  Vec2 exitPoint, entryPoint;
};

TEST_F(PortalTest, OneRecordHoldsBothGatesAndRoundTrips) {
  std::string doc = Document(PortalRecord("270", "1", "2", "180", "-3", "4.5"));
  LevelStage* stage = Play(doc);
  std::string first = stage->GetJson();
  EXPECT_EQ(first, doc);
  // Only the first gate is a level object; the second lives beside it.
  ASSERT_EQ(stage->loadedObj.size(), 1u);
  Portal* a = First<Portal>(stage);
  Portal* b = a->other.Get();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->other.Get(), a);
  EXPECT_EQ(a->transferType, 1);
  EXPECT_EQ(b->transferType, 2);
  EXPECT_EQ(a->node()->name, "Portal");
  EXPECT_NE(b->node()->name, "Portal");
  EXPECT_EQ(b->node()->Parent(), stage->GameObjParent);
  EXPECT_FLOAT_EQ(b->node()->LocalPosition().x, -3);
  EXPECT_FLOAT_EQ(b->node()->LocalRotation(), 180);
  LevelStage::DestroyWorld(false);
  engine().Frame();
  EXPECT_EQ(Play(first)->GetJson(), first);
}

TEST_F(PortalTest, RotationsAreWrittenInAFullTurnAndReadBackAlike) {
  LevelStage* stage = Play(Document(PortalRecord("-90", "0", "0", "180", "2", "0")));
  std::string json = stage->GetJson();
  EXPECT_NE(json.find("\"r1\":270,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"r2\":180,"), std::string::npos) << json;
  // A gate moved in place is saved where it now stands.
  Portal* a = First<Portal>(stage);
  a->other->node()->SetLocalPosition({7, -1, 0});
  json = stage->GetJson();
  EXPECT_NE(json.find("\"px2\":7,\"py2\":-1,"), std::string::npos) << json;
}

TEST_F(PortalTest, EveryPlacementKeyIsRequired) {
  for (const char* key : {"r1", "px1", "py1", "r2", "px2", "py2"}) {
    bt::Json record = bt::Json::parse(PortalRecord("0", "0", "0", "0", "1", "1"));
    record.erase(key);
    std::string error = PlayFails(Document(record.dump()));
    EXPECT_NE(error.find(key), std::string::npos) << error;
    LevelStage::DestroyWorld(false);
    engine().Frame();
  }
}

// A slow drop leaves the other gate at the least exit speed along its facing,
// spread a little in x, marked until it leaves the exit gate's area.
TEST_F(PortalTest, PassesWaterFromOneGateToTheOther) {
  ASSERT_TRUE(LoadPair());
  Rigidbody2D* drop = Drop({0, 1.2f}, {0, -3}, 0);
  Node* n = drop->node();
  ASSERT_TRUE(RunUntilMarked(n));
  EXPECT_EQ(n->name, "ing-1DynamicParticle");
  EXPECT_LE(std::fabs(n->Position().x - exitPoint.x), 0.2f + 1e-4f);
  EXPECT_NEAR(n->Position().y, exitPoint.y, 1e-4f);
  EXPECT_NEAR(drop->Velocity().x, -PortalTransfer::minSpeed, 1e-3f);
  EXPECT_NEAR(drop->Velocity().y, 0, 1e-3f);
  EXPECT_TRUE(sounds.empty());
  // Out of the exit gate's area, the mark is gone.
  ASSERT_TRUE(RunUntil([n] { return !PortalTransfer::InTransit(*n); }, 60));
  EXPECT_EQ(n->name, "DynamicParticle");
  EXPECT_LT(n->Position().x, exitPoint.x - 0.2f);
}

TEST_F(PortalTest, TheDuckKeepsItsSpeedAndThePortalSoundsOnce) {
  ASSERT_TRUE(LoadPair());
  Node* duck = Duck({0, 2}, {0, -12});
  duck->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  ASSERT_TRUE(RunUntilMarked(duck));
  Rigidbody2D* body = duck->GetComponent<Rigidbody2D>();
  // Falling straight in, it leaves along the exit gate's facing (-x) at 12.
  EXPECT_NEAR(body->Velocity().x, -12, 1e-3f);
  EXPECT_NEAR(body->Velocity().y, 0, 1e-3f);
  EXPECT_NEAR(duck->Position().x, exitPoint.x, 1e-4f);  // only water is spread
  RunSeconds(0.5f);
  EXPECT_EQ(sounds, std::vector<std::string>{"SFX:portal"});
  EXPECT_EQ(duck->name, "Duck");
  EXPECT_LT(duck->Position().x, 0);

  // A crate passes as well, silently.
  sounds.clear();
  Rigidbody2D* crate = Crate({0, 2}, {0.3f, 0.3f}, 1, {0, -10}, 0);
  ASSERT_TRUE(RunUntilMarked(crate->node()));
  EXPECT_TRUE(sounds.empty());
}

// Arrived at gate 2, the drop is not sent back while it is marked; once out of
// gate 2's area it can enter gate 2 again and come out of gate 1.
TEST_F(PortalTest, TheTransitMarkPreventsAnImmediateReturn) {
  ASSERT_TRUE(LoadPair());
  Rigidbody2D* drop = Drop({0, 1.2f}, {0, -3}, 0);
  Node* n = drop->node();
  ASSERT_TRUE(RunUntilMarked(n));
  // Still marked and inside gate 2's area: turned back into the gate, it stays here.
  drop->SetVelocity({0.5f, 0});
  engine().RunFrames(10);
  EXPECT_EQ(n->name, "ing-1DynamicParticle");
  EXPECT_GT(n->Position().x, 5);

  // Let it leave, then send it back in.
  drop->SetVelocity({-4, 0});
  ASSERT_TRUE(RunUntil([n] { return !PortalTransfer::InTransit(*n); }, 60));
  engine().RunFrames(5);
  drop->SetVelocity({6, 0});
  ASSERT_TRUE(RunUntilMarked(n));
  EXPECT_EQ(n->name, "ing-2DynamicParticle");
  EXPECT_LE(std::fabs(n->Position().x - entryPoint.x), 0.2f + 1e-4f);
  EXPECT_NEAR(n->Position().y, entryPoint.y, 1e-4f);
  // Entering along gate 2's axis at 6 (< 8): out of gate 1 upward at 8.
  EXPECT_NEAR(drop->Velocity().y, PortalTransfer::minSpeed, 1e-3f);
}

TEST_F(PortalTest, NodesNamedAsInTransitAndBodilessCollidersAreNeverSent) {
  ASSERT_TRUE(LoadPair());
  Rigidbody2D* named = Drop({0.3f, 1.2f}, {0, -3}, 0);
  named->node()->name = "ing-Drop";
  // A collider on a child of its body passes through the area untouched.
  Node* holder = Node::Create("Holder");
  holder->SetPosition({-0.3f, 1.2f, 0});
  Rigidbody2DDef def;
  def.gravityScale = 0;
  def.velocity = {0, -3};
  holder->AddComponent<Rigidbody2D>(def);
  Node* part = Node::Create("Part", holder);
  part->AddComponent<CircleCollider2D>()->SetRadius(0.12f);
  RunSeconds(0.5f);
  EXPECT_EQ(named->node()->name, "ing-Drop");
  EXPECT_EQ(part->name, "Part");
  EXPECT_LT(named->node()->Position().x, 1);
  EXPECT_LT(holder->Position().x, 1);
}

TEST_F(PortalTest, DeletingAPortalInTheEditorTakesItsPartnerAlong) {
  LevelLoad load = LevelStage::LoadAllObjToEditing(Document(PortalRecord("0", "0", "0", "90", "6", "4")));
  ASSERT_TRUE(load.ok()) << load.error;
  Portal* first = First<Portal>(load.stage);
  ASSERT_TRUE(first && first->other);
  WeakRef<Node> partner = first->other->node();
  first->DeleOther();
  engine().Frame();
  EXPECT_FALSE(partner);
  EXPECT_FALSE(first->other);
  first->DeleOther();  // nothing left to delete
}

}  // namespace
}  // namespace bt::test
