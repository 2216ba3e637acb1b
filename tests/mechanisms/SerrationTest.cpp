// The saw: its record, its spikes, fastening to what is below it, popping balloons.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "mechanisms/Balloon.h"
#include "mechanisms/Serration.h"
#include "tests/mechanisms/TapStageFixture.h"

namespace bt::test {
namespace {

// Loads saw records and checks the row of spikes, the joint to a body underneath and the effect on
// a balloon. Saw writes the record, SpikeXs reads the live spikes back, and MovingBlock supplies
// something for a bound saw to ride. Spikes follow the width at once when it is set, but a removed
// one lingers until a frame has run, so the editing test steps a frame before it counts.
class SerrationTest : public TapStageTest {
 protected:
  static std::string Saw(float px, float py, const std::string& width, const std::string& bind) {
    return Record("Serration", 1, 1, 0, px, py, ",\"width\":" + width + ",\"bind\":" + bind);
  }
  static std::vector<float> SpikeXs(Serration* saw) {
    std::vector<float> xs;
    // Searching by number first gives the result in spike order whatever the order of the
    // children. Spikes waiting to be destroyed are skipped, and numbers above 9 are not looked
    // for.
    for (int k = 0; k < 10; ++k)
      for (size_t i = 0; i < saw->node()->ChildCount(); ++i) {
        Node* c = saw->node()->GetChild(i);
        if (c->name == "spike_" + std::to_string(k) && !c->IsDestroyPending()) xs.push_back(c->LocalPosition().x);
      }
    return xs;
  }
  /// A kinematic block moving right at 1 unit/s, centred at `at`.
  Node* MovingBlock(Vec2 at) {
    Node* n = Node::Create("Block");
    n->SetPosition({at.x, at.y, 0});
    Rigidbody2DDef def;
    // A kinematic body keeps its set velocity, so the weight of the saw can't slow the block and
    // its position after a given time is predictable.
    def.bodyType = RigidbodyType2D::Kinematic;
    def.velocity = {1, 0};
    n->AddComponent<Rigidbody2D>(def);
    n->AddComponent<BoxCollider2D>()->SetSize({3, 0.4f});
    return n;
  }
};

TEST_F(SerrationTest, RecordRoundTrips) {
  EXPECT_EQ(RoundTrip(Saw(1, 2, "3", "1")),
            "{\"sx\":1,\"sy\":1,\"r\":0,\"px\":1,\"py\":2,\"prefabType\":\"\",\"type\":\"Serration\",\"width\":3,\"bind\":1}");
  // The correction happens on reading, so the saved text already holds 1 and a second round trip
  // changes nothing.
  std::string zero = RoundTrip(Saw(0, 0, "0", "0"));
  EXPECT_NE(zero.find("\"width\":1,\"bind\":0"), std::string::npos) << "a width below 1 reads as 1: " << zero;
  EXPECT_EQ(RoundTrip(zero), zero);
}

TEST_F(SerrationTest, MissingOrFractionalKeysFailTheLoad) {
  // In turn: no width, a fractional width, and a bind given as text.
  for (const std::string& rec :
       {Record("Serration", 1, 1, 0, 0, 0, ",\"bind\":0"), Saw(0, 0, "2.5", "0"), Saw(0, 0, "2", "\"yes\"")}) {
    LevelLoad load = LevelStage::Create(Document(rec));
    EXPECT_FALSE(load.ok()) << rec;
    LevelStage::DestroyWorld(false);
    engine().Frame();
  }
}

TEST_F(SerrationTest, SpikesStandOneUnitApartAndGoWhenNarrowed) {
  LevelStage* stage = Edit(Document(Saw(0, 0, "3", "0")));
  auto* saw = Obj<Serration>(stage, 0);
  ASSERT_TRUE(saw);
  // The row is centred on the saw, so spike k stands at k - (width - 1) / 2: width 3 gives -1, 0,
  // 1 and width 2 gives -0.5, 0.5.
  EXPECT_EQ(SpikeXs(saw), (std::vector<float>{-1, 0, 1}));
  saw->SetWidth(1);
  engine().Frame();
  EXPECT_EQ(SpikeXs(saw), (std::vector<float>{0}));
  EXPECT_EQ(saw->node()->FindChild("spike_2"), nullptr);
  saw->SetWidth(2);
  saw->SetWidth(0);  // at least one spike stays
  // The second spike was dropped a moment ago and may still be waiting for destruction under the
  // same name. Widening again must produce a live one, not count the one that is about to go.
  saw->SetWidth(2);  // within one frame
  engine().Frame();
  EXPECT_EQ(SpikeXs(saw), (std::vector<float>{-0.5f, 0.5f}));
}

TEST_F(SerrationTest, BoundSawRidesTheBlockBelow) {
  // The block's top is at -0.3, within reach of the first saw, and its right end at 1.5 is far
  // from the second saw at x = 6.
  Node* block = MovingBlock({0, -0.5f});
  LevelStage* stage = Play(Document(Saw(0, 0, "2", "1") + "," + Saw(6, 0, "1", "1")));
  auto* riding = Obj<Serration>(stage, 0);
  auto* lonely = Obj<Serration>(stage, 1);
  ASSERT_TRUE(riding && lonely);
  RunSeconds(1);
  ASSERT_NE(riding->BindJoint(), nullptr);
  // Only a saw that found something to hold turns dynamic; the other stays kinematic and so
  // doesn't fall.
  EXPECT_EQ(riding->rig->BodyType(), RigidbodyType2D::Dynamic);
  EXPECT_NEAR(riding->node()->Position().x - block->Position().x, 0, 0.05) << "the saw follows the block";
  EXPECT_GT(riding->node()->Position().x, 0.8f);
  EXPECT_EQ(lonely->BindJoint(), nullptr) << "nothing within 1 unit below";
  EXPECT_EQ(lonely->rig->BodyType(), RigidbodyType2D::Kinematic);
}

TEST_F(SerrationTest, RisingBalloonPopsOnTheSaw) {
  LevelStage* stage = Play(Document(Saw(0, 2, "3", "0") + "," + Record("Balloon", 1, 1, 0, 0, 0, ",\"mass\":0.5")));
  ASSERT_EQ(CountLive<Balloon>(stage), 1);
  RunSeconds(2);
  EXPECT_EQ(CountLive<Balloon>(stage), 0) << "the balloon rose into the spikes";
  EXPECT_NE(stage->GameObjParent->FindChild("dianji"), nullptr) << "popped with the tap's effect";
  EXPECT_EQ(CountLive<Serration>(stage), 1) << "the saw itself is untouched";
}

}  // namespace
}  // namespace bt::test
