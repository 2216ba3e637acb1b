// Destroying physics components from inside the Box2D step (a contact
// callback): Box2D refuses to destroy then, so the world must let go of them
// after the step, without anything left pointing at freed components.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <functional>

#include "engine/physics/HingeJoint2D.h"
#include "tests/physics/PhysicsFixture.h"

namespace bt::test {
namespace {

/// Sits in front of the world's own contact listener and runs `act` once,
/// inside the step, at the first contact that begins on a node named `victim`.
class DestroyAtContact : public b2ContactListener {
 public:
  DestroyAtContact(b2World& world, std::string victim, std::function<void()> act)
      : world_(world),
        inner_(world.GetContactManager().m_contactListener),
        victim_(std::move(victim)),
        act_(std::move(act)) {
    world_.SetContactListener(this);
  }
  ~DestroyAtContact() override { world_.SetContactListener(inner_); }

  bool ranLocked = false;

  void BeginContact(b2Contact* c) override {
    inner_->BeginContact(c);
    if (!act_ || !(Names(c->GetFixtureA()) || Names(c->GetFixtureB()))) return;
    ranLocked = world_.IsLocked();
    auto act = std::move(act_);
    act_ = nullptr;
    act();
  }
  void EndContact(b2Contact* c) override { inner_->EndContact(c); }
  void PreSolve(b2Contact* c, const b2Manifold* m) override { inner_->PreSolve(c, m); }
  void PostSolve(b2Contact* c, const b2ContactImpulse* i) override { inner_->PostSolve(c, i); }

 private:
  bool Names(b2Fixture* f) const {
    Collider2D* c = PhysicsWorld::ColliderOf(f);
    return c && c->node()->name == victim_;
  }
  b2World& world_;
  b2ContactListener* inner_;
  std::string victim_;
  std::function<void()> act_;
};

class DestroyInStep : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Ground();
    crate = Box("Crate", {0, 1}, {1, 1}, RigidbodyType2D::Dynamic);
    // A neighbour hinged to the crate, and one that has nothing to do with it.
    lid = Box("Lid", {0, 2.5f}, {1, 0.2f}, RigidbodyType2D::Dynamic);
    lid->AddComponent<HingeJoint2D>()->SetConnectedBody(crate->GetComponent<Rigidbody2D>());
    other = Box("Other", {4, 1}, {1, 1}, RigidbodyType2D::Dynamic);
    engine().RunFrames(2);  // bodies, fixtures and the hinge exist
  }
  b2World& World() { return PhysicsWorld::Get().World(); }

  Node* crate = nullptr;
  Node* lid = nullptr;
  Node* other = nullptr;
};

TEST_F(DestroyInStep, TheCrateDestroyedAtItsLandingLeavesTheWorldAfterTheStepAndTheRestPlaysOn) {
  const int bodies = World().GetBodyCount();
  ASSERT_EQ(World().GetJointCount(), 1);
  DestroyAtContact at(World(), "Crate", [this] { Engine::DestroyImmediate(crate); });
  RunSeconds(1);
  ASSERT_TRUE(at.ranLocked);
  // Its body went, and the hinge with it; the lid it held falls to the ground.
  EXPECT_EQ(World().GetBodyCount(), bodies - 1);
  EXPECT_EQ(World().GetJointCount(), 0);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0.5f}), nullptr);
  EXPECT_NEAR(lid->Position().y, 0.1f, 0.05f);
  EXPECT_NEAR(other->Position().y, 0.5f, 0.05f);
}

TEST_F(DestroyInStep, ABodyDestroyedAloneLeavesItsColliderStandingWhereItWas) {
  const int bodies = World().GetBodyCount();
  DestroyAtContact at(World(), "Crate", [this] { Engine::DestroyImmediate(crate->GetComponent<Rigidbody2D>()); });
  RunSeconds(1);
  ASSERT_TRUE(at.ranLocked);
  EXPECT_EQ(World().GetBodyCount(), bodies - 1);
  // The box is scenery now: still there to hit, and it no longer moves.
  float y = crate->Position().y;
  RunSeconds(0.5f);
  EXPECT_EQ(crate->Position().y, y);
  Collider2D* hit = Physics2D::OverlapPoint(crate->Position().xy());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->node(), crate);
}

TEST_F(DestroyInStep, AColliderDestroyedAloneLetsItsBodyFallThroughTheGround) {
  DestroyAtContact at(World(), "Crate", [this] { Engine::DestroyImmediate(crate->GetComponent<BoxCollider2D>()); });
  RunSeconds(1);
  ASSERT_TRUE(at.ranLocked);
  EXPECT_LT(crate->Position().y, -1.0f);
  EXPECT_EQ(Physics2D::OverlapPoint(crate->Position().xy()), nullptr);
  EXPECT_NEAR(other->Position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace bt::test
