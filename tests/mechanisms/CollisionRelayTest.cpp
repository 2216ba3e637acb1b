// The relays forward a child's contacts to whoever listens, in order, and
// ignore everything when nobody does.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "mechanisms/ColliderTrigger.h"
#include "mechanisms/CollisionReceive.h"
#include "tests/mechanisms/MechStageFixture.h"

namespace bt::test {
namespace {

class CollisionRelayTest : public MechStageTest {
 protected:
  // A mechanism root with a child plate; the relay sits on the child.
  Node* Plate(bool trigger) {
    Node* root = Node::Create("Mechanism");
    Node* plate = Node::Create("Top", root);
    plate->SetPosition({0, 0, 0});
    auto* box = plate->AddComponent<BoxCollider2D>();
    box->SetSize({2, 0.3f});
    box->SetTrigger(trigger);
    return plate;
  }
};

TEST_F(CollisionRelayTest, CollisionReceiveForwardsEachCollisionStartToListenersInOrder) {
  Node* plate = Plate(false);
  auto* relay = plate->AddComponent<CollisionReceive>();
  std::vector<int> calls;
  Node* hitBy = nullptr;
  relay->TriggerEnter.Add([&](const Collision2D& c) {
    calls.push_back(1);
    hitBy = c.node();
  });
  relay->TriggerEnter.Add([&](const Collision2D&) { calls.push_back(2); });
  Node* drop = Drop({0, 0.5f});

  RunSeconds(1);

  EXPECT_EQ(calls, (std::vector<int>{1, 2}));  // once: resting on it is no new collision
  EXPECT_EQ(hitBy, drop);
}

TEST_F(CollisionRelayTest, InitReplacesEveryListenerAndNoListenerIgnoresEvents) {
  Node* plate = Plate(false);
  auto* relay = plate->AddComponent<CollisionReceive>();
  int old = 0, fresh = 0;
  relay->TriggerEnter.Add([&](const Collision2D&) { ++old; });
  relay->Init([&](const Collision2D&) { ++fresh; });
  Drop({0, 0.5f});
  RunSeconds(0.5f);
  EXPECT_EQ(old, 0);
  EXPECT_EQ(fresh, 1);

  relay->Init(nullptr);
  Drop({0.5f, 1.5f});
  RunSeconds(0.5f);  // nobody listens: nothing happens, nothing breaks
  EXPECT_EQ(fresh, 1);
}

TEST_F(CollisionRelayTest, ColliderTriggerForwardsEveryColliderThatEnters) {
  Node* area = Plate(true);
  auto* relay = area->AddComponent<ColliderTrigger>();
  std::vector<Collider2D*> entered;
  relay->Init([&](Collider2D* other) { entered.push_back(other); });
  Node* a = Drop({-0.5f, 1});
  Node* b = Drop({0.5f, 2});

  RunSeconds(1);

  ASSERT_EQ(entered.size(), 2u);  // the drops fall through the area: one entry each
  EXPECT_EQ(entered[0]->node(), a);
  EXPECT_EQ(entered[1]->node(), b);
}

}  // namespace
}  // namespace bt::test
