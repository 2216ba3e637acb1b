// Bodies as a player sees them: falling, resting, held, switched, frozen.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/PhysicsFixture.h"

namespace bt::test {
namespace {

TEST_F(PhysicsTest, DynamicBoxFallsAndRestsOnGround) {
  Ground();
  Node* box = Box("Crate", {0, 5}, {1, 1}, RigidbodyType2D::Dynamic);
  RunSeconds(3);
  // Positions are box centres, so a box of height 1 on ground whose top is at 0 rests at 0.5.
  EXPECT_NEAR(box->Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(box->Rotation(), 0.0f, 0.5f);
}

TEST_F(PhysicsTest, ABodyThatRunsAwayLeavesTheSimulationAndTheRestPlaysOn) {
  // A solver that blows up (a rope fastened into a heap of stacked objects
  // and a saw did) sends bodies to infinities and NaN, on which Box2D aborts.
  Box("Ground", {0, -1}, {20, 1}, RigidbodyType2D::Static);
  Node* nan = Ball("NaN", {-3, 2});
  Node* far = Ball("Far", {3, 2});
  Node* ball = Ball("Ball", {0, 2});
  // The two bodies leave by different routes: this one through a velocity that is not a number,
  // the next through a finite position at twice the allowed distance.
  nan->GetComponent<Rigidbody2D>()->SetVelocity({std::nanf(""), 0});
  far->SetPosition({2 * PhysicsWorld::kRunawayDistance, 0, 0});
  RunSeconds(1);
  for (Node* gone : {nan, far}) {
    SCOPED_TRACE(gone->name);
    EXPECT_FALSE(gone->GetComponent<Rigidbody2D>()->Simulated());
    // The bad values must not be written back to the node, where anything reading its position
    // would pick them up.
    EXPECT_TRUE(std::isfinite(gone->Position().x) && std::isfinite(gone->Position().y));
  }
  // The ground is centred at -1 with height 1, so its top is at -0.5; the ball's centre rests 0.12
  // above that.
  EXPECT_NEAR(ball->Position().y, -0.38f, 0.05f);  // resting on the ground
}

TEST_F(PhysicsTest, ScaledNodeScalesItsColliderInTheSimulation) {
  struct Case {
    float scale;
    float restY;
  } cases[] = {{1, 0.5f}, {2, 1.0f}, {0.5f, 0.25f}};
  // Each case builds its own ground and crate. The frame after the Destroy calls lets the removal
  // take effect before the next case puts new ones in the same place.
  for (auto& c : cases) {
    SCOPED_TRACE(c.scale);
    Node* g = Ground();
    Node* box = Box("Crate", {0, 4}, {1, 1}, RigidbodyType2D::Dynamic);
    // The scale is set after the collider was created, so the shape has to follow the node. At
    // scale 2 the unit box is 2 high and its centre rests at 1.0.
    box->SetLocalScale({c.scale, c.scale, 1});
    RunSeconds(3);
    EXPECT_NEAR(box->Position().y, c.restY, 0.03f);
    auto* col = box->GetComponent<BoxCollider2D>();
    EXPECT_NEAR(col->GetBounds().size.x, c.scale, 0.05f);
    Engine::Destroy(box);
    Engine::Destroy(g);
    engine().Frame();
  }
}

TEST_F(PhysicsTest, ChangingSizeOrScaleAtRunTimeReachesTheSimulation) {
  Ground();
  Node* box = Box("Crate", {0, 0.5f}, {1, 1}, RigidbodyType2D::Dynamic);
  RunSeconds(1);
  // Growing to height 3 around a centre at 0.5 puts the lower edge at -1, inside the ground. The
  // solver has to push the box out until its centre is at 1.5.
  box->GetComponent<BoxCollider2D>()->SetSize({1, 3});
  RunSeconds(2);
  EXPECT_NEAR(box->Position().y, 1.5f, 0.05f);
  // Size and scale multiply: 3 * 0.5 gives a height of 1.5, so the centre settles at 0.75.
  box->SetLocalScale({1, 0.5f, 1});
  RunSeconds(2);
  EXPECT_NEAR(box->Position().y, 0.75f, 0.05f);
}

TEST_F(PhysicsTest, ColliderOnChildNodeMovesWithParentBodyAndReportsToChild) {
  Ground();
  Node* parent = Node::Create("Cart");
  parent->SetPosition({0, 5, 0});
  auto* rb = parent->AddComponent<Rigidbody2D>();
  Node* child = Node::Create("Wheel", parent);
  child->SetLocalPosition({0, -1, 0});
  child->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  auto* rec = child->AddComponent<Recorder>();
  auto* parentRec = parent->AddComponent<Recorder>();
  RunSeconds(3);
  // The child has no body of its own, so its collider must attach to the nearest one above it, the
  // cart's.
  EXPECT_EQ(child->GetComponent<CircleCollider2D>()->AttachedRigidbody(), rb);
  // The wheel's bottom rests on the ground, so the cart sits 1.5 up.
  EXPECT_NEAR(parent->Position().y, 1.5f, 0.05f);
  EXPECT_NEAR(child->Position().y, 0.5f, 0.05f);
  EXPECT_EQ(rec->Count("CollisionEnter Ground"), 1);
  // The body's node hears of its children's contacts too.
  EXPECT_EQ(parentRec->Count("CollisionEnter Ground"), 1);
}

TEST_F(PhysicsTest, NodeMovedByCodeTeleportsItsBody) {
  Ground();
  Node* box = Box("Crate", {0, 0.5f}, {1, 1}, RigidbodyType2D::Dynamic);
  RunSeconds(1);
  box->SetPosition({5, 3, 0});
  engine().RunFrames(3);  // a frame may fall between two steps
  EXPECT_NEAR(box->Position().x, 5, 0.01f);
  // After a second at rest Box2D may have put the body to sleep, so the move also has to wake it,
  // or it would hang at 3.
  EXPECT_LT(box->Position().y, 3.0f);  // and it falls from there
  RunSeconds(2);
  EXPECT_NEAR(box->Position().x, 5, 0.01f);
  EXPECT_NEAR(box->Position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, StaticBodySwitchedToDynamicFalls) {
  Ground();
  Node* plate = Box("Plate", {0, 4}, {1, 0.2f}, RigidbodyType2D::Static);
  // Set between the two boxes on purpose: Plate is built without a body, while Held needs one
  // because its Rigidbody2D is fetched and switched below.
  withStaticBody_ = true;
  Node* held = Box("Held", {3, 4}, {1, 1}, RigidbodyType2D::Static);
  RunSeconds(1);
  EXPECT_FLOAT_EQ(held->Position().y, 4);
  held->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
  RunSeconds(2);
  EXPECT_NEAR(held->Position().y, 0.5f, 0.03f);
  EXPECT_FLOAT_EQ(plate->Position().y, 4);  // a collider without a body stays put
}

TEST_F(PhysicsTest, FrozenAxesHoldUnderForce) {
  struct Case {
    RigidbodyConstraints2D constraints;
    bool xHeld, yHeld;
  } cases[] = {
      {RigidbodyConstraints2D::FreezePositionX, true, false},
      {RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation, true, false},
      {RigidbodyConstraints2D::FreezePositionY, false, true},
      {RigidbodyConstraints2D::FreezePosition, true, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.constraints));
    Node* n = Box("Plate", {0, 5}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* rb = n->GetComponent<Rigidbody2D>();
    rb->SetConstraints(c.constraints);
    for (int i = 0; i < 60; ++i) {
      // A force acts only for the step that consumes it, so it is applied again every frame. There
      // is no ground here, so a free y axis shows itself by falling.
      rb->AddForce({50, 0});
      engine().Frame();
    }
    Vec3 p = n->Position();
    if (c.xHeld) {
      EXPECT_NEAR(p.x, 0, 0.01f);
    } else {
      EXPECT_GT(p.x, 1.0f);
    }
    if (c.yHeld) {
      EXPECT_NEAR(p.y, 5, 0.01f);
    } else {
      EXPECT_LT(p.y, 4.0f);
    }
    // Rotation is checked only for the rows that freeze it.
    if (HasFlag(c.constraints, RigidbodyConstraints2D::FreezeRotation)) {
      EXPECT_NEAR(rb->Rotation(), 0, 0.01f);
    }
    Engine::Destroy(n);
    engine().Frame();
  }
}

TEST_F(PhysicsTest, TimeScaleZeroStopsTheSimulation) {
  Node* ball = Ball("Drop", {0, 10});
  RunSeconds(0.5f);
  float y = ball->Position().y;
  // The time scale is global state. The check that follows is an EXPECT, which does not leave the
  // test on failure, so the scale is set back to 1 either way.
  Time::setTimeScale(0);
  RunSeconds(1);
  EXPECT_FLOAT_EQ(ball->Position().y, y);
  Time::setTimeScale(1);
  RunSeconds(0.5f);
  // The ball keeps the speed it had when time stopped, so the second half second covers far more
  // than 0.5 units.
  EXPECT_LT(ball->Position().y, y - 0.5f);
}

TEST_F(PhysicsTest, MassGravityScaleVelocityAndForcesBehaveInUnits) {
  Node* n = Ball("Puck", {0, 0}, 0.5f);
  auto* rb = n->GetComponent<Rigidbody2D>();
  // Without gravity, the only motion comes from the impulse and the spin, which is why y must stay
  // at 0.
  rb->SetGravityScale(0);
  rb->SetMass(2);
  EXPECT_NEAR(rb->Mass(), 2, 1e-4f);
  rb->AddForce({4, 0}, ForceMode2D::Impulse);  // 4 N*s on 2 kg: 2 units/s
  // Read before any frame has run: an impulse changes the velocity at once and does not wait for a
  // step.
  EXPECT_NEAR(rb->Velocity().x, 2, 1e-4f);
  rb->SetAngularVelocity(90);
  EXPECT_NEAR(rb->AngularVelocity(), 90, 1e-3f);
  // Angular drag would slow the spin; at 0, 90 degrees per second for one second gives the 90
  // degrees checked below.
  rb->SetAngularDrag(0);
  RunSeconds(1);
  EXPECT_NEAR(n->Position().x, 2, 0.05f);
  EXPECT_NEAR(n->Position().y, 0, 1e-4f);
  EXPECT_NEAR(n->Rotation(), 90, 2.0f);
}

TEST_F(PhysicsTest, FastSmallDropDoesNotTunnelThroughThinStaticPlank) {
  Ground({0, 0}, {10, 0.1f});
  Node* drop = Ball("Drop", {0, 8}, 0.1f);
  // Even at 100 steps per second the drop would move 0.8 units per step, eight times the plank's
  // thickness, so testing for overlap only at the end of each step could miss it.
  drop->GetComponent<Rigidbody2D>()->SetVelocity({0, -80});
  RunSeconds(1);
  EXPECT_GT(drop->Position().y, 0.0f);
}

TEST_F(PhysicsTest, SameInputsGiveTheSamePoses) {
  auto run = [this] {
    Ground();
    std::vector<Node*> balls;
    // Rows of eight, each ball 0.3 higher than the last: ball 9 starts at x = 1 * 0.3 - 1 = -0.7
    // and y = 2 + 2.7 = 4.7. The pile makes the balls collide, so the result depends on the order
    // in which contacts are solved.
    for (int i = 0; i < 40; ++i) balls.push_back(Ball("B" + std::to_string(i), {(i % 8) * 0.3f - 1, 2 + i * 0.3f}));
    RunSeconds(2);
    std::vector<float> poses;
    for (Node* b : balls) poses.push_back(b->Position().x), poses.push_back(b->Position().y);
    return poses;
  };
  auto first = run();
  // Rebuilds the fixture by hand so that the second run does not start with the bodies of the
  // first. The framework still calls TearDown once more at the end.
  TearDown();
  SetUp();
  // Compares the floats exactly, without a tolerance, so even a difference in the last bit fails.
  EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace bt::test
