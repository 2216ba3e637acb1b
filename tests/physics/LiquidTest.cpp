// Bodies marked as liquid: drops that act on each other through the liquid
// pass instead of Box2D contacts, and still rest on and push solid bodies.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/physics/PhysicsFixture.h"

namespace bt::test {
namespace {

class LiquidTest : public PhysicsTest {
 protected:
  // A basin 4 wide and a block of drops above it, rows of 10 at the rest spacing.
  std::vector<Node*> FillBasin(int rows, bool liquid) {
    Ground();
    Box("Left", {-2.25f, 2}, {0.5f, 4}, RigidbodyType2D::Static);
    Box("Right", {2.25f, 2}, {0.5f, 4}, RigidbodyType2D::Static);
    std::vector<Node*> drops;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < 10; ++c) {
        Node* d = Ball("Drop", {-1.6f + 0.32f * static_cast<float>(c) + 0.08f * static_cast<float>(r % 2),
                                1 + 0.32f * static_cast<float>(r)},
                       0.15f);
        d->GetComponent<Rigidbody2D>()->SetLiquid(liquid);
        drops.push_back(d);
      }
    return drops;
  }
  static int DropContacts() {
    int n = 0;
    for (b2Contact* c = PhysicsWorld::Get().World().GetContactList(); c; c = c->GetNext()) {
      auto* a = reinterpret_cast<Rigidbody2D*>(c->GetFixtureA()->GetBody()->GetUserData().pointer);
      auto* b = reinterpret_cast<Rigidbody2D*>(c->GetFixtureB()->GetBody()->GetUserData().pointer);
      n += a && b && c->IsTouching();
    }
    return n;
  }
};

TEST_F(LiquidTest, DropsMakeNoContactsWithEachOtherYetCarryTheirWeight) {
  std::vector<Node*> drops = FillBasin(6, true);
  RunSeconds(4);
  EXPECT_EQ(DropContacts(), 0) << "drop-drop pairs are the liquid pass's, not Box2D's";
  EXPECT_GT(PhysicsWorld::Get().Liquid().PairCount(), 100);
  // Sixty drops at the rest spacing fill the basin about six rows deep (top
  // row near 1.4); the liquid gives a little under its weight, but drops that
  // passed through each other would lie in a layer or two.
  float top = -1e9f, closest = 1e9f;
  for (Node* a : drops) {
    top = std::max(top, a->Position().y);
    EXPECT_GT(a->Position().y, 0.1f) << "no drop sinks into the floor";
    for (Node* b : drops)
      if (a != b) closest = std::min(closest, (a->Position().xy() - b->Position().xy()).Length());
  }
  EXPECT_GT(top, 0.85f);
  EXPECT_GT(closest, 0.08f) << "drops keep apart";
}

TEST_F(LiquidTest, PlainDropsStillCollideInBox2D) {
  // The same drops as plain bodies collide in Box2D as before.
  FillBasin(2, false);
  RunSeconds(1);
  EXPECT_GT(DropContacts(), 5);
}

TEST_F(LiquidTest, DropsBornOnTheSameSpotPartWithoutFlyingApart) {
  Ground();
  std::vector<Node*> drops;
  for (int i = 0; i < 4; ++i) {
    Node* d = Ball("Drop", {0, 0.5f}, 0.15f);
    d->GetComponent<Rigidbody2D>()->SetLiquid(true);
    drops.push_back(d);
  }
  RunSeconds(1.5f);
  std::vector<Vec2> before;
  for (Node* d : drops) before.push_back(d->Position().xy());
  RunSeconds(0.5f);
  for (size_t i = 0; i < drops.size(); ++i) {
    EXPECT_LT(std::fabs(drops[i]->Position().x), 1.5f) << "parted gently, not sprayed";
    EXPECT_LT((drops[i]->Position().xy() - before[i]).Length(), 0.02f) << "came to rest";
  }
  EXPECT_GT((drops[0]->Position().xy() - drops[1]->Position().xy()).Length(), 0.1f);
}

}  // namespace
}  // namespace bt::test
