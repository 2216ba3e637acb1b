// Ropes and poles: the chain a record builds, what the ends fasten to, and a
// rope holding an object until the player taps what it is tied to.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "mechanisms/Balloon.h"
#include "mechanisms/InteractObj.h"
#include "mechanisms/Rope.h"
#include "tests/mechanisms/TapStageFixture.h"

namespace bt::test {
namespace {

// Builds rope records as JSON text, loads them into a playing or an editing stage, and inspects
// the chain of bodies, the hinges between them and the ties at both ends. RopeRec writes the
// record and LinkNames reads the built chain back in order from start to end. The play tests run
// frames before they look at a tie, because the ends fasten while the stage runs and not when the
// record is read. A tie is recorded on the tied object too, and the tap tests follow that
// reference to see the rope go with its object.
class RopeTest : public TapStageTest {
 protected:
  // The four numbers in vec are start x, start y, end x and end y. With px and py left at 0 they
  // match the positions given to neighbouring records, so "0|4|0|1" hangs from an object at (0, 4)
  // down to one at (0, 1).
  static std::string RopeRec(const std::string& vec, int pole = 0, float px = 0, float py = 0) {
    return Record("Rope", 1, 1, 0, px, py, ",\"isPole\":" + std::to_string(pole) + ",\"vec\":\"" + vec + "\"");
  }
  static std::vector<std::string> LinkNames(Rope* rope) {
    std::vector<std::string> names;
    for (Rigidbody2D* p : rope->points) names.push_back(p->node()->name);
    return names;
  }
};

// The comparison is on exact text, so key order and number formatting count as well. The second
// record covers a pole, negative and fractional ends, and a placement away from the origin.
TEST_F(RopeTest, RecordRoundTrips) {
  for (const std::string& rec : {RopeRec("0|0|1|0"), RopeRec("-1.5|2|1|-0.25", 1, 3, 4)})
    EXPECT_EQ(RoundTrip(rec), rec);
}

TEST_F(RopeTest, LinksEveryPreDisAlongTheRope) {
  LevelStage* stage = Edit(Document(RopeRec("0|0|1|0")));
  auto* rope = Obj<Rope>(stage, 0);
  ASSERT_TRUE(rope);
  EXPECT_EQ(LinkNames(rope), (std::vector<std::string>{"Start", "rope_1", "rope_2", "rope_3", "End"}));
  // Links stand 0.3 apart from the start and the end takes whatever is left: a length of 1 gives
  // links at 0.3, 0.6 and 0.9, then a last gap of only 0.1.
  const float xs[] = {0, 0.3f, 0.6f, 0.9f, 1};
  for (size_t k = 0; k < rope->points.size(); ++k)
    EXPECT_NEAR(rope->points[k]->node()->LocalPosition().x, xs[k], 1e-5) << k;
  EXPECT_EQ(rope->points[1]->node()->layer, Layers::NameToLayer("Rope"));
  // The texture repeats once per 0.3 of length and is not rounded to whole links: 1 / 0.3 =
  // 3.3333.
  EXPECT_NEAR(rope->line->material().mainTextureScale.x, 3.3333f, 1e-3);
  // Each hinge sits on the later body and points back along the chain, so the end connects to
  // rope_3 and not to the start.
  EXPECT_EQ(rope->end->GetComponent<HingeJoint2D>()->ConnectedBody(), rope->points[3]);
}

// A rope of length 4 would have many links at 0.3 spacing; as a pole it keeps just its two ends,
// hinged directly to each other, and its texture scale stays 1 whatever the length.
TEST_F(RopeTest, PoleHasNoLinks) {
  LevelStage* stage = Edit(Document(RopeRec("0|0|4|0", 1)));
  auto* rope = Obj<Rope>(stage, 0);
  ASSERT_TRUE(rope);
  EXPECT_EQ(LinkNames(rope), (std::vector<std::string>{"Start", "End"}));
  EXPECT_EQ(rope->end->GetComponent<HingeJoint2D>()->ConnectedBody(), rope->points[0]);
  EXPECT_FLOAT_EQ(rope->line->material().mainTextureScale.x, 1);
}

TEST_F(RopeTest, MalformedVecLeavesTheTemplateRope) {
  // Three numbers instead of four are tolerated: the load succeeds, no chain is built, and saving
  // writes the template's ends in place of the record's.
  LevelStage* stage = Play(Document(RopeRec("0|0|1")));
  auto* rope = Obj<Rope>(stage, 0);
  ASSERT_TRUE(rope);
  EXPECT_TRUE(rope->points.empty());
  engine().Frame();
  EXPECT_EQ(rope->line->positionCount(), 2) << "the template's own line";
  EXPECT_NE(rope->GetJson().find("\"vec\":\"-1|0|1|0\""), std::string::npos) << rope->GetJson();

  // Unlike a short vec, these stop the load: a part that is not a number, a missing isPole, and an
  // isPole that is not a whole number.
  for (const std::string& bad : {RopeRec("0|0|x|0"), Record("Rope", 1, 1, 0, 0, 0, ",\"vec\":\"0|0|1|0\""),
                                 Record("Rope", 1, 1, 0, 0, 0, ",\"isPole\":0.5,\"vec\":\"0|0|1|0\"")}) {
    LevelStage::DestroyWorld(false);
    engine().Frame();
    EXPECT_FALSE(LevelStage::Create(Document(bad)).ok()) << bad;
  }
}

TEST_F(RopeTest, EditingStageDrawsAStraightSelectableRope) {
  LevelStage* stage = Edit(Document(RopeRec("0|0|3|4")));
  auto* rope = Obj<Rope>(stage, 0);
  ASSERT_TRUE(rope);
  engine().Frame();
  ASSERT_NE(rope->editCollider, nullptr);
  EXPECT_EQ(rope->editCollider->name, "editColider");
  // The collider lies on the segment from (0, 0) to (3, 4): its middle is at x = 1.5, its length
  // is 5, and its angle is atan2(4, 3), about 53.13 degrees.
  EXPECT_NEAR(rope->editCollider->LocalPosition().x, 1.5f, 1e-5);
  EXPECT_NEAR(rope->editCollider->LocalScale().x, 5, 1e-5);
  EXPECT_NEAR(rope->editCollider->Rotation(), 53.1301f, 1e-2);
  // Two points are enough while editing, although a rope of length 5 has many links; the line is
  // drawn from end to end and not through the chain.
  EXPECT_EQ(rope->line->positionCount(), 2);
}

TEST_F(RopeTest, EndFastensToTheFirstBodyOnly) {
  // Two balls under the end: it ties to one and stops listening.
  LevelStage* stage = Play(Document(RopeRec("0|3|0|0") + "," + Record("Primitives", 0.4f, 0.4f, 0, 0.1f, 0, "", "Ball") +
                                    "," + Record("Primitives", 0.4f, 0.4f, 0, -0.1f, 0, "", "Ball")));
  auto* rope = Obj<Rope>(stage, 0);
  ASSERT_TRUE(rope);
  engine().RunFrames(3);
  // The flag closes after the first tie. Both balls overlap the end at (0, 0), so a flag left open
  // would give a third hinge on the end body. The start, 3 units higher, touches nothing and stays
  // open.
  EXPECT_FALSE(rope->endCanBind);
  EXPECT_EQ(rope->end->GetComponents<HingeJoint2D>().size(), 2u) << "the chain's hinge and one more";
  EXPECT_TRUE(rope->startCanBind) << "nothing under the start";
}

TEST_F(RopeTest, RopeHoldsABoxUntilItsPinIsTapped) {
  // A breakable pin at the top, a box hanging from the rope's lower end.
  LevelStage* stage = Play(Document(Record("InteractObj", 0.6f, 0.6f, 0, 0, 4, "", "Fixed") + "," +
                                    RopeRec("0|4|0|1") + "," + Record("Primitives", 1, 1, 0, 0, 1, "", "Box")));
  auto* pin = Obj<InteractObj>(stage, 0);
  auto* box = Obj<Primitives>(stage, 2);
  ASSERT_TRUE(pin && box);
  RunSeconds(2);
  ASSERT_EQ(pin->rope.Get(), Obj<Rope>(stage, 1)) << "the start tied itself to the pin";
  // The pin is at 4 and the rope is 3 long, so the box should hang near y = 1; the bound of 0.3
  // leaves room for the chain to stretch and the tie to settle.
  float held = box->node()->Position().y;
  EXPECT_GT(held, 0.3f) << "the rope holds the box up";
  EXPECT_NEAR(box->node()->Position().x, 0, 0.2);

  Tap({0, 4});
  EXPECT_EQ(CountLive<InteractObj>(stage), 0);
  EXPECT_EQ(CountLive<Rope>(stage), 0) << "the rope went with the pin";
  RunSeconds(1);
  EXPECT_LT(box->node()->Position().y, held - 3) << "released, the box falls";
}

TEST_F(RopeTest, PoleKeepsItsLengthWhileSwinging) {
  LevelStage* stage = Play(Document(RopeRec("0|0|2|0", 1) + "," + Record("Primitives", 0.5f, 0.5f, 0, 2, 0, "", "Box")));
  auto* rope = Obj<Rope>(stage, 0);
  auto* box = Obj<Primitives>(stage, 1);
  ASSERT_TRUE(rope && box);
  // The extremes are gathered on every frame because the lowest point of the swing and any stretch
  // are brief, and the final position alone would miss them.
  float lowest = 0, longest = 0;
  for (int i = 0; i < 90; ++i) {
    engine().Frame();
    lowest = std::min(lowest, box->node()->Position().y);
    longest = std::max(longest, Vec3::Distance(rope->start->Position(), box->node()->Position()));
  }
  Vec3 s = rope->start->Position();
  EXPECT_NEAR(longest, 2, 0.1) << "a pole is rigid";
  EXPECT_LT(lowest, -1.8f) << "the box swung down about the pinned start";
  EXPECT_NEAR(s.x, 0, 0.05);
  EXPECT_NEAR(s.y, 0, 0.05);
}

TEST_F(RopeTest, BalloonLiftsWhatHangsOnIt) {
  LevelStage* stage = Play(Document(Record("Balloon", 1, 1, 0, 0, 2, ",\"mass\":0.5") + "," + RopeRec("0|2|0|0")));
  ASSERT_TRUE(Obj<Balloon>(stage, 0));
  // No position is set, so the duck stands at the origin, right at the rope's lower end. It is
  // made by hand, which shows that the end also ties to a body that came from no record.
  Node* duck = Node::Create("Duck");
  duck->tag = "Player";
  Rigidbody2DDef def;
  def.mass = 0.2f;
  duck->AddComponent<Rigidbody2D>(def);
  duck->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.4f});
  RunSeconds(3);
  EXPECT_GT(duck->Position().y, 2) << "the duck was carried up by the balloon";
}

TEST_F(RopeTest, TappedBreakableEndTakesTheRopeInTheSameFrame) {
  LevelStage* stage = Play(Document(RopeRec("0|3|0|0") + "," + Record("InteractObj", 0.6f, 0.6f, 0, 0, 0, "", "")));
  auto* obj = Obj<InteractObj>(stage, 1);
  ASSERT_TRUE(obj);
  engine().RunFrames(3);
  Rope* rope = obj->rope.Get();
  ASSERT_NE(rope, nullptr);
  // Weak references let the test ask about nodes after they are destroyed. A link is watched apart
  // from the rope's own node, since both have to go.
  WeakRef<Node> ropeNode(rope->node()), link(rope->points[1]->node());
  // The position is read at the moment of the tap because the object may have moved during the
  // three frames that tied it.
  Tap(Vec2{obj->node()->Position().x, obj->node()->Position().y});
  EXPECT_FALSE(ropeNode);
  EXPECT_FALSE(link);
  EXPECT_EQ(CountLive<Rope>(stage), 0);
}

}  // namespace
}  // namespace bt::test
