// Joints and the buoyancy effector, from code and from templates.
#include <gtest/gtest.h>

#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/resources/Template.h"
#include "tests/physics/PhysicsFixture.h"

namespace bt::test {
namespace {

// Steps the physics simulation frame by frame and checks where bodies end up when joints, a
// buoyancy area or split polygon colliders act on them. Scenes come either from the fixture's Box,
// Ball and Ground helpers or from a JSON tree handed to Templates. Each simulated test then runs
// frames and compares positions, hinge angles or joint state within a tolerance. Ground's top face
// lies at y 0, so resting heights are measured from there. The last test runs no frames and checks
// that faulty JSON is refused with a message naming the cause.
TEST_F(PhysicsTest, HingeKeepsItsAnchorUnderLoad) {
  // A see-saw plank hinged to the world at its middle, with a heavy box on one end.
  Node* plank = Box("Plank", {0, 2}, {4, 0.2f}, RigidbodyType2D::Dynamic);
  plank->GetComponent<Rigidbody2D>()->SetMass(2);
  auto* hinge = plank->AddComponent<HingeJoint2D>();
  hinge->useLimits = true;
  hinge->limits = {-30, 30};
  // The underside is at 2.35 - 0.25 = 2.1, which is the plank's top face, and the right edge at
  // 1.75 + 0.25 = 2 is flush with its end, so the two start touching without overlap.
  Node* load = Box("Load", {1.75f, 2.35f}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
  load->GetComponent<Rigidbody2D>()->SetMass(20);
  // Welded on, so the load cannot slide off as the plank tilts and keeps pulling it onto the
  // limit.
  load->AddComponent<FixedJoint2D>()->SetConnectedBody(plank->GetComponent<Rigidbody2D>());
  float worst = 0;
  for (int i = 0; i < 180; ++i) {
    engine().Frame();
    // The largest drift over all 180 frames is kept, because a joint that gives way on impact and
    // recovers would pass a check made at the end.
    worst = std::max(worst, Vec2::Distance(plank->TransformPoint(hinge->anchor), {0, 2}));
  }
  EXPECT_TRUE(hinge->IsActive());
  EXPECT_LT(worst, 0.05f);
  EXPECT_NEAR(hinge->JointAngle(), -30, 2.0f);  // tipped onto its limit, clockwise
}

TEST_F(PhysicsTest, SpringPullsBackAndRopeOnlyLimitsTheFarDistance) {
  Node* anchor = Box("Anchor", {0, 5}, {0.2f, 0.2f}, RigidbodyType2D::Static);
  withStaticBody_ = true;
  Node* held = Box("Weight", {0, 3}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
  auto* spring = held->AddComponent<SpringJoint2D>();
  // With no connected body the joint holds to the world, so connectedAnchor below is a world
  // point, 2 above the weight.
  spring->SetConnectedBody(nullptr);
  spring->connectedAnchor = {0, 5};
  spring->autoConfigureConnectedAnchor = false;
  spring->frequency = 100;  // clamped below 25 Hz: still stable
  spring->dampingRatio = 1;
  Node* hanging = Ball("Bob", {3, 4}, 0.2f);
  auto* rope = hanging->AddComponent<DistanceJoint2D>();
  // Makes the joint a rope: the bob may come closer to (3, 5) than its starting distance of 1, but
  // not go farther away.
  rope->maxDistanceOnly = true;
  rope->autoConfigureConnectedAnchor = false;
  rope->connectedAnchor = {3, 5};
  RunSeconds(3);
  EXPECT_NEAR(held->Position().y, 3, 0.1f);  // a stiff spring barely sags
  EXPECT_NEAR(Vec2::Distance(hanging->Position().xy(), {3, 5}), 1, 0.02f);
  // Only 0.5 from the anchor now. The rope must keep its length of 1 rather than take a new one
  // from this position.
  hanging->SetPosition({3, 4.5f, 0});  // slack rope: it falls back to full length
  RunSeconds(1);
  EXPECT_NEAR(Vec2::Distance(hanging->Position().xy(), {3, 5}), 1, 0.02f);
  (void)anchor;
}

TEST_F(PhysicsTest, JointGoesWithEitherBody) {
  Node* a = Box("A", {0, 5}, {1, 1}, RigidbodyType2D::Dynamic);
  Node* b = Box("B", {2, 5}, {1, 1}, RigidbodyType2D::Dynamic);
  auto* j = a->AddComponent<DistanceJoint2D>();
  j->SetConnectedBody(b->GetComponent<Rigidbody2D>());
  // Lets the simulation take up the joint first, so that the later inactive state is a real
  // change.
  engine().RunFrames(2);
  ASSERT_TRUE(j->IsActive());
  // Removes the connected side. The joint component sits on A, which lives on, so j can still be
  // read below.
  Engine::Destroy(b);
  RunSeconds(1);
  EXPECT_FALSE(j->IsActive());
  EXPECT_TRUE(j->IsBroken());
  // There is no ground in this scene; A started at 5, so it has dropped more than 4 units in the
  // second.
  EXPECT_LT(a->Position().y, 1.0f);  // falls freely now
}

TEST_F(PhysicsTest, BodyInBuoyancyEffectorFloatsAtTheSurface) {
  Node* pool = Node::Create("Pool");
  pool->SetPosition({0, 2, 0});
  auto* area = pool->AddComponent<BoxCollider2D>();
  area->SetSize({10, 4});
  // A trigger lets bodies sink into the area instead of landing on top of it. It spans y 0 to 4,
  // so the surface at 3.5 lies inside.
  area->SetTrigger(true);
  auto* water = pool->AddComponent<BuoyancyEffector2D>();
  water->surfaceLevel = 1.5f;  // world y 3.5
  water->density = 1;
  // Drag takes the energy out of the bobbing, so both bodies have settled when the heights are
  // read after 6 seconds.
  water->linearDrag = 2;
  Ground();
  // Half as dense as the water: floats half under, its middle at the surface.
  Node* crate = Box("Crate", {0, 6}, {1, 1}, RigidbodyType2D::Dynamic);
  crate->GetComponent<Rigidbody2D>()->SetMass(0.5f);
  Node* ball = Ball("Ball", {3, 6}, 0.5f);
  // The ball's area is pi * 0.5 * 0.5, so half of that as mass gives density 0.5, the same as the
  // crate's, and the same floating height.
  ball->GetComponent<Rigidbody2D>()->SetMass(0.5f * kPi * 0.25f);
  RunSeconds(6);
  EXPECT_NEAR(crate->Position().y, 3.5f, 0.1f);
  EXPECT_NEAR(ball->Position().y, 3.5f, 0.1f);
  // Crate and ball; the ground, which meets the area's lower edge at y 0, is not counted.
  EXPECT_EQ(water->InsideCount(), 2u);
}

// Box2D polygons are convex and by default hold at most 8 corners, so the wheel has to be split
// for its count and the cup for its dent.
TEST_F(PhysicsTest, PolygonWithManyCornersOrADentIsSplitIntoConvexPieces) {
  Ground();
  struct Case {
    const char* name;
    std::vector<Vec2> points;
    // Node height once landed: the distance from the node's origin down to the lowest point of the
    // shape.
    float restY;
  } cases[] = {
      // a 12-gon of radius 1
      {"Wheel", {}, 1.0f},
      // a U shape resting on its two legs
      {"Cup", {{-1, 0}, {1, 0}, {1, 1}, {0.5f, 1}, {0.5f, 0.3f}, {-0.5f, 0.3f}, {-0.5f, 1}, {-1, 1}}, 0.0f},
  };
  // Corner 9 is at 270 degrees, straight down at local y -1, hence the rest height of 1.
  for (int i = 0; i < 12; ++i) cases[0].points.push_back(Vec2{1, 0}.Rotated(i * 30.0f));
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = Node::Create(c.name);
    n->SetPosition({0, 3, 0});
    // Keeps each shape in the pose restY was worked out for. A wheel that rolled onto a flat side
    // would sit at cos 15 degrees, about 0.97.
    n->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
    auto* poly = n->AddComponent<PolygonCollider2D>();
    poly->SetPoints(c.points);
    RunSeconds(2);
    EXPECT_GT(poly->Fixtures().size(), 1u);
    EXPECT_NEAR(n->Position().y, c.restY, 0.05f);
    Engine::Destroy(n);
    // Destroy takes effect later, so a frame is run to clear the shape away before the next one
    // drops on the same spot.
    engine().Frame();
  }
}

TEST_F(PhysicsTest, TemplateWithBodyCollidersAndJointRunsAsASimulation) {
  // The weight starts with its underside at 1.3, just above the plank's top at 1.1, and lands near
  // the right end. Its frozen rotation stops the circle rolling down the slope. The hinge finds
  // its other body by the name of a sibling node.
  Json tree = Json::parse(R"({
    "name": "Teeter",
    "components": [ { "type": "BoxCollider2D", "size": [0.4, 0.4], "offset": [0, -1] } ],
    "children": [
      { "name": "Pivot", "position": [0, 1],
        "components": [ { "type": "Rigidbody2D", "bodyType": "Static" } ] },
      { "name": "Plank", "position": [0, 1], "layer": "Box",
        "components": [
          { "type": "Rigidbody2D", "mass": 2, "angularDrag": 0.1 },
          { "type": "BoxCollider2D", "size": [4, 0.2], "material": { "friction": 0.8, "bounciness": 0 } },
          { "type": "HingeJoint2D", "connectedBody": "Pivot", "useLimits": true, "limits": { "min": -20, "max": 20 } }
        ] },
      { "name": "Weight", "position": [1.8, 1.5],
        "components": [ { "type": "Rigidbody2D", "mass": 5, "constraints": ["FreezeRotation"] },
                        { "type": "CircleCollider2D", "radius": 0.2 } ] }
    ] })");
  auto made = Templates::InstantiateJson(tree, nullptr, "teeter");
  ASSERT_TRUE(made.ok()) << made.error();
  Node* root = *made;
  Node* plank = root->Find("Plank");
  auto* hinge = plank->GetComponent<HingeJoint2D>();
  RunSeconds(2);
  EXPECT_TRUE(hinge->IsActive());
  // Negative is clockwise: the right end, under the weight, has gone down to the lower limit.
  EXPECT_NEAR(hinge->JointAngle(), -20, 1.5f);
  EXPECT_NEAR(Vec2::Distance(plank->Position().xy(), {0, 1}), 0, 0.03f);
  EXPECT_NEAR(plank->GetComponent<Collider2D>()->EffectiveMaterial().friction, 0.8f, 1e-6f);
  EXPECT_TRUE(root->Find("Weight")->GetComponent<Rigidbody2D>()->FreezeRotation());
}

TEST_F(PhysicsTest, TemplateErrorsNameTheCause) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"components":[{"type":"Rigidbody2D","bodyType":"Floaty"}]})", "unknown bodyType"},
      {R"({"components":[{"type":"Rigidbody2D","mass":0}]})", "mass must be above 0"},
      {R"({"components":[{"type":"Rigidbody2D","constraints":["FreezeZ"]}]})", "unknown constraint"},
      {R"({"components":[{"type":"PolygonCollider2D","points":[[0,0],[1,0]]}]})", "at least 3 points"},
      {R"({"components":[{"type":"Rigidbody2D"},{"type":"HingeJoint2D","connectedBody":"Nowhere"}]})",
       "connectedBody \"Nowhere\""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto made = Templates::InstantiateJson(Json::parse(c.json), nullptr, "bad");
    // Stops the test on an unexpected success, since error() is read next.
    ASSERT_FALSE(made.ok());
    EXPECT_NE(made.error().find(c.message), std::string::npos) << made.error();
  }
  // A refused template leaves no half-built nodes behind, even in the last case, where a valid
  // body comes before the bad joint. No frame has run to tidy up.
  EXPECT_TRUE(engine().Roots().empty());
}

}  // namespace
}  // namespace bt::test
