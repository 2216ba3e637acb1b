// Contact and trigger hooks as level objects rely on them.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "tests/physics/PhysicsFixture.h"

namespace bt::test {
namespace {

TEST_F(PhysicsTest, BodyPassingThroughTriggerEntersOnceAndExitsOnce) {
  Node* zone = Node::Create("Zone");
  zone->SetPosition({0, 5, 0});
  auto* col = zone->AddComponent<BoxCollider2D>();
  col->SetSize({4, 1});
  col->SetTrigger(true);
  auto* zoneRec = zone->AddComponent<Recorder>();
  Node* drop = Ball("Drop", {0, 8});
  auto* dropRec = drop->AddComponent<Recorder>();
  RunSeconds(2);
  // Proves that the drop got past the zone, which spans 4.5 to 5.5; otherwise the exit count would
  // say little.
  EXPECT_LT(drop->Position().y, 0.0f);
  EXPECT_EQ(zoneRec->Count("TriggerEnter Drop"), 1);
  EXPECT_EQ(zoneRec->Count("TriggerExit Drop"), 1);
  EXPECT_GT(zoneRec->Count("TriggerStay Drop"), 0);
  // Both sides hear of it.
  EXPECT_EQ(dropRec->Count("TriggerEnter Zone"), 1);
  EXPECT_EQ(dropRec->Count("TriggerExit Zone"), 1);
  // A trigger only reports overlap, so no collision hook may run for it.
  EXPECT_EQ(zoneRec->Count("Collision"), 0);
}

TEST_F(PhysicsTest, TwoOverlappingTriggersGiveTwoEnterEvents) {
  // Both zones share the same centre and radius, so the drop reaches them together and neither
  // enter event may swallow the other.
  for (const char* name : {"ZoneA", "ZoneB"}) {
    Node* z = Node::Create(name);
    z->SetPosition({0, 5, 0});
    auto* c = z->AddComponent<CircleCollider2D>();
    c->SetRadius(1);
    c->SetTrigger(true);
  }
  Node* drop = Ball("Drop", {0, 8});
  auto* rec = drop->AddComponent<Recorder>();
  RunSeconds(1.5f);
  EXPECT_EQ(rec->Count("TriggerEnter ZoneA"), 1);
  EXPECT_EQ(rec->Count("TriggerEnter ZoneB"), 1);
}

TEST_F(PhysicsTest, TriggerBetweenTwoBodilessCollidersNeverFires) {
  Node* zone = Node::Create("Zone");
  auto* c = zone->AddComponent<BoxCollider2D>();
  c->SetTrigger(true);
  auto* rec = zone->AddComponent<Recorder>();
  // A 2 by 2 collider at the origin, also without a body. The log must stay empty because a
  // trigger pair needs a body on at least one side.
  Ground({0, 0}, {2, 2});
  RunSeconds(0.5f);
  EXPECT_TRUE(rec->log.empty());
}

TEST_F(PhysicsTest, CollisionReportsOtherColliderPointsAndRelativeVelocity) {
  Ground();
  Node* drop = Ball("Drop", {0, 3}, 0.25f);
  auto* rec = drop->AddComponent<Recorder>();
  Collision2D seen;
  // Copies the collision so it can be examined after the hook has returned. The count of exactly
  // one enter below ensures that `seen` was not overwritten by a later contact.
  rec->onEnter = [&](const Collision2D& c) { seen = c; };
  RunSeconds(2);
  ASSERT_EQ(rec->Count("CollisionEnter Ground"), 1);
  EXPECT_EQ(seen.rigidbody, nullptr);  // the ground has no body
  // Seen from the receiving node, `rigidbody` belongs to the collider that was hit and
  // `otherRigidbody` to the receiver itself.
  EXPECT_EQ(seen.otherRigidbody, drop->GetComponent<Rigidbody2D>());
  ASSERT_GE(seen.contactCount, 1);
  EXPECT_NEAR(seen.contacts[0].point.y, 0, 0.05f);
  EXPECT_NEAR(seen.contacts[0].normal.y, 1, 1e-3f);  // pushes the drop up
  // The value is the other side's velocity minus the receiver's: a drop falling at -7 onto still
  // ground gives 0 - (-7) = 7.
  EXPECT_GT(seen.relativeVelocity.y, 5.0f);          // the ground comes up at it
}

TEST_F(PhysicsTest, DestroyingBodyInsideItsOwnCollisionHookIsSafeAndFinal) {
  Ground();
  Node* other = Box("Other", {0, 0.5f}, {1, 1}, RigidbodyType2D::Dynamic);
  auto* otherRec = other->AddComponent<Recorder>();
  Node* drop = Ball("Drop", {0, 3}, 0.25f);
  auto* rec = drop->AddComponent<Recorder>();
  // The weak reference lets the test ask whether the node is gone without touching freed memory.
  WeakRef<Node> dropRef(drop);
  rec->onEnter = [&](const Collision2D&) { Engine::Destroy(drop); };
  RunSeconds(2);
  EXPECT_FALSE(dropRef);
  // The other side saw it come and go once.
  EXPECT_EQ(otherRec->Count("CollisionEnter Drop"), 1);
  // The exit has to be sent although the node that caused it is being destroyed, so that code
  // pairing enters with exits stays balanced.
  EXPECT_EQ(otherRec->Count("CollisionExit Drop"), 1);
}

TEST_F(PhysicsTest, DestroyImmediateInsideHookDeliversNothingMoreForIt) {
  Ground();
  std::vector<Recorder*> recs;
  int hooksAfterDeath = 0;
  for (int i = 0; i < 3; ++i) {
    // Starts at (-0.2, 1), (0, 1.25) and (0.2, 1.5). Neighbours are about 0.32 apart, more than
    // two radii of 0.12, so they do not touch at the start and they land one after another.
    Node* d = Ball("Drop" + std::to_string(i), {i * 0.2f - 0.2f, 1 + i * 0.25f}, 0.12f);
    auto* r = d->AddComponent<Recorder>();
    // `d` is captured by value because the loop variable is gone by the time the hook runs; the
    // counter is shared by reference.
    r->onEnter = [d, &hooksAfterDeath](const Collision2D&) {
      if (d->IsDestroyPending()) ++hooksAfterDeath;
      Engine::DestroyImmediate(d);
    };
  }
  RunSeconds(2);
  EXPECT_EQ(hooksAfterDeath, 0);
  EXPECT_EQ(engine().Find("Drop0"), nullptr);
}

TEST_F(PhysicsTest, DisablingColliderSendsExitToTheOtherSide) {
  Node* zone = Node::Create("Zone");
  auto* c = zone->AddComponent<BoxCollider2D>();
  c->SetSize({4, 4});
  c->SetTrigger(true);
  auto* rec = zone->AddComponent<Recorder>();
  Node* drop = Ball("Drop", {0, 0});
  // Without gravity the drop stays inside the zone, so the exit can only come from deactivating
  // it.
  drop->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  RunSeconds(0.2f);
  ASSERT_EQ(rec->Count("TriggerEnter Drop"), 1);
  drop->SetActive(false);
  // No frame runs between SetActive and this check, so the exit must be delivered during the call
  // itself.
  EXPECT_EQ(rec->Count("TriggerExit Drop"), 1);
  RunSeconds(0.2f);
  // The following steps must not report the same exit again.
  EXPECT_EQ(rec->Count("TriggerExit Drop"), 1);
  drop->SetActive(true);  // reuse, as the emitter does
  RunSeconds(0.2f);
  // The count is cumulative: one enter for each time the drop was active in the zone.
  EXPECT_EQ(rec->Count("TriggerEnter Drop"), 2);
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughEachOther) {
  int box = Layers::NameToLayer("Box"), rope = Layers::NameToLayer("Rope");
  Physics2D::IgnoreLayerCollision(box, rope);
  // Asked with the layers swapped, because the setting belongs to the pair and not to an order.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(rope, box));
  Node* floor = Ground();
  // The layer is assigned after the ground was built, so filtering has to use the node's current
  // layer.
  floor->layer = rope;
  Node* a = Ball("Water", {0, 2});
  a->layer = box;
  // Stone keeps its default layer and acts as the control: the same floor must still stop it.
  Node* b = Ball("Stone", {2, 2});
  RunSeconds(1.5f);
  EXPECT_LT(a->Position().y, -1.0f);
  EXPECT_NEAR(b->Position().y, 0.12f, 0.02f);
  // Collisions come back once allowed again.
  Physics2D::IgnoreLayerCollision(box, rope, false);
  // The ball has fallen below the floor by now, so it is lifted back above it to land again.
  a->SetPosition({0, 2, 0});
  RunSeconds(1.5f);
  EXPECT_NEAR(a->Position().y, 0.12f, 0.02f);
}

}  // namespace
}  // namespace bt::test
