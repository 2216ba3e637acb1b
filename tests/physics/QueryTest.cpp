// Scene queries: the duck's count, the fan's sweep, the saw's ray, picking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "tests/physics/PhysicsFixture.h"

namespace bt::test {
namespace {

class QueryTest : public PhysicsTest {
 protected:
  Node* Still(const std::string& name, Vec2 pos, const char* layer, bool trigger = false) {
    Node* n = Ball(name, pos, 0.1f);
    n->layer = Layers::NameToLayer(layer);
    n->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    n->GetComponent<CircleCollider2D>()->SetTrigger(trigger);
    return n;
  }
};

TEST_F(QueryTest, OverlapColliderCountsMatchingSolidCollidersUpToTheBuffer) {
  Node* duck = Node::Create("Duck");
  duck->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  Node* zoneNode = Node::Create("Trigger", duck);
  auto* zone = zoneNode->AddComponent<CircleCollider2D>();
  zone->SetRadius(1);
  zone->SetTrigger(true);
  for (int i = 0; i < 3; ++i) Still("W" + std::to_string(i), {i * 0.3f - 0.3f, 0}, "Box");
  Still("WaterTrigger", {0, 0.4f}, "Box", true);  // triggers are not counted
  Still("Stone", {0, -0.4f}, "Default");          // wrong layer
  Still("Far", {5, 0}, "Box");                    // outside
  ContactFilter2D filter;
  filter.SetLayerMask(Layers::GetMask("Box"));
  Collider2D* buffer[10];
  int n = zone->OverlapCollider(filter, buffer, 10);
  EXPECT_EQ(n, 3);
  for (int i = 0; i < n; ++i) EXPECT_EQ(buffer[i]->node()->name[0], 'W');
  // Twelve around it: the buffer of ten caps the count.
  for (int i = 0; i < 9; ++i) Still("X" + std::to_string(i), {(i % 3) * 0.25f - 0.25f, 0.5f - (i / 3) * 0.25f}, "Box");
  EXPECT_EQ(zone->OverlapCollider(filter, buffer, 10), 10);
  filter.useTriggers = true;
  Collider2D* big[32];
  EXPECT_EQ(zone->OverlapCollider(filter, big, 32), 13);
}

TEST_F(QueryTest, BoxCastReturnsEveryCircleInsideTheSweptBoxAndNoneOutside) {
  // The fan: a thin box swept 4 units up from (0, 0), 2 wide, turned 0.
  std::vector<std::string> inside, outside;
  for (int i = 0; i < 8; ++i) {
    std::string a = "In" + std::to_string(i), b = "Out" + std::to_string(i);
    Still(a, {(i % 4) * 0.5f - 0.75f, 0.5f + i * 0.45f}, "Box");
    Still(b, {(i % 2 ? 1.5f : -1.5f), 0.5f + i * 0.45f}, "Box");
    inside.push_back(a);
    outside.push_back(b);
  }
  Still("Above", {0, 4.5f}, "Box");
  Still("Rope", {0, 2}, "Rope");
  auto hits = Physics2D::BoxCastAll({0, 0}, {2, 0.1f}, 0, {0, 1}, 4, ~Layers::GetMask("Rope"));
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.node()->name);
  std::sort(names.begin(), names.end());
  std::sort(inside.begin(), inside.end());
  EXPECT_EQ(names, inside);
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].fraction, hits[i].fraction);
  // Turned by 90 degrees and cast along x, below the others.
  Still("Side", {2, -3}, "Box");
  auto side = Physics2D::BoxCastAll({0, -3}, {2, 0.1f}, 90, {1, 0}, 3);
  ASSERT_EQ(side.size(), 1u);
  EXPECT_EQ(side[0].node()->name, "Side");
  EXPECT_NEAR(side[0].distance, 1.85f, 0.05f);
}

TEST_F(QueryTest, BoxCastFarFromTheOriginFindsWhatIsThereInsteadOfAborting) {
  // A fan high above the world (found by the document fuzzer at y 7474099):
  // its thin box, added to the origin in floats, was a line to Box2D.
  for (float height : {0.0f, 4.0f}) {
    SCOPED_TRACE(height);
    Vec2 far{5, 7474099};
    Node* near = Still("Near" + std::to_string(static_cast<int>(height)), far + Vec2{0, 0.5f}, "Box");
    auto hits = Physics2D::BoxCastAll(far, {2, 0.01f}, 2, {0, 1}, height);
    EXPECT_EQ(hits.size(), height > 0 ? 1u : 0u);
    Engine::Destroy(near);
  }
}

TEST_F(QueryTest, BoxCastsAtEveryAngleLengthAndPlaceBuildTheirShapesWithoutAborting) {
  // A fan at (2, 4) turned 5 degrees aborted Box2D's hull of its sweep
  // (`m < 8`): the thin box's corners were nearly in a line.
  Still("Target", {2, 5}, "Box");
  for (Vec2 origin : {Vec2{2, 4}, Vec2{0, 0}, Vec2{-997, 611}, Vec2{1000, -1000}})
    for (float angle = 0; angle < 360; angle += 2.5f)
      for (float width : {0.0f, 0.01f, 1.0f, 100.0f})
        for (float height : {0.0f, 0.004f, 4.0f, 100.0f}) {
          float rad = angle * 3.14159265f / 180;
          Vec2 up{-std::sin(rad), std::cos(rad)};
          Physics2D::BoxCastAll(origin, {width, 0.01f}, angle, up, height);
        }
  auto hits = Physics2D::BoxCastAll({2, 4}, {1, 0.01f}, 5, {-std::sin(0.0872665f), std::cos(0.0872665f)}, 4);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].node()->name, "Target");
}

TEST_F(QueryTest, RaycastFindsNearestColliderOnAllowedLayers) {
  Node* saw = Still("Saw", {0, 2}, "Serration");
  Still("Plank", {0, 1}, "Default");
  auto hit = Physics2D::Raycast({0, 2}, {0, -1}, 1.5f, ~Layers::GetMask("Serration"));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.node()->name, "Plank");
  EXPECT_NEAR(hit.point.y, 1.1f, 1e-3f);
  EXPECT_NEAR(hit.distance, 0.9f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
  EXPECT_FALSE(Physics2D::Raycast({0, 2}, {0, -1}, 0.5f, ~Layers::GetMask("Serration")));
  EXPECT_FALSE(Physics2D::Raycast({0, 2}, {0, 1}, 10));
  (void)saw;
}

TEST_F(QueryTest, OverlapPointPicksTheColliderUnderThePointer) {
  Node* crate = Box("Crate", {3, 3}, {1, 1}, RigidbodyType2D::Static);
  Node* ignored = Box("Hidden", {0, 0}, {1, 1}, RigidbodyType2D::Static);
  ignored->layer = Layers::NameToLayer("Ignore Raycast");
  EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 2.6f})->node(), crate);
  EXPECT_EQ(Physics2D::OverlapPoint({3.6f, 3}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  // Moved by code, found at once at the new place.
  crate->SetPosition({-3, 0, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({-3, 0})->node(), crate);
  EXPECT_EQ(Physics2D::OverlapCircleAll({-3, 0}, 2).size(), 1u);
}

}  // namespace
}  // namespace bt::test
