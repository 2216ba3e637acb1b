/*
 * Checks the node tree: lookup by path, re-parenting, how position, rotation and scale combine
 * down the tree, active state, layers, destruction and scene changes. Nodes are created through
 * Node::Create and owned by the engine, so tests hold a WeakRef wherever a node may be gone by the
 * time they look. Destroys and scene loads asked for inside a frame take effect as it ends, which
 * is why some tests act from a component's Update.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/TestEngine.h"

using namespace bt;

namespace {

class SceneGraph : public test::EngineTest {};

TEST_F(SceneGraph, FindByPathAndReparent) {
  Node* root = Node::Create("sp_root");
  Node* top = Node::Create("sp_top", root);
  Node* hint = Node::Create("HintBtn", top);
  EXPECT_EQ(root->Find("sp_top/HintBtn"), hint);
  EXPECT_EQ(root->Find("sp_top/Missing"), nullptr);
  // A search from a node starts below it, whereas the engine's search starts at the roots, so the
  // path has to include the root's own name.
  EXPECT_EQ(engine().Find("sp_root/sp_top/HintBtn"), hint);
  EXPECT_EQ(hint->Path(), "sp_root/sp_top/HintBtn");

  {
    LogCapture log;
    EXPECT_EQ(root->FindChecked("nope/x"), nullptr);
    EXPECT_TRUE(log.Contains("node not found: nope/x (relative to sp_root)"));
  }

  Node* other = Node::Create("other");
  hint->SetParent(other);
  EXPECT_EQ(root->Find("sp_top/HintBtn"), nullptr);
  EXPECT_EQ(other->Find("HintBtn"), hint);
  // A node cannot move under its own descendant.
  LogCapture log;
  other->SetParent(hint);
  EXPECT_EQ(other->Parent(), nullptr);
}

TEST_F(SceneGraph, WorldPlacementComposesAndRotationReadsBackNormalised) {
  Node* parent = Node::Create("p");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalRotation(90);
  parent->SetLocalScale({2, 2, 1});
  Node* child = Node::Create("c", parent);
  child->SetLocalPosition({1, 0, 0});
  child->SetLocalRotation(-30);

  // Scale, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90 degrees to (0,
  // 2) and moves by 10 to (10, 2).
  Vec3 p = child->Position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  // -30 reads back as 330, within one turn; in world terms it is 90 - 30 = 60.
  EXPECT_NEAR(child->LocalRotation(), 330, 1e-4);
  EXPECT_NEAR(child->Rotation(), 60, 1e-4);
  EXPECT_NEAR(child->LossyScale().x, 2, 1e-6);

  child->SetPosition({0, 0, 0});
  EXPECT_NEAR(child->LocalPosition().x, 0, 1e-4);
  // The way back: the world origin is (-10, 0) from the parent, which turned by -90 degrees is (0,
  // 10) and divided by the scale of 2 is (0, 5).
  EXPECT_NEAR(child->LocalPosition().y, 5, 1e-4);
  child->SetRotation(720 + 45);
  EXPECT_NEAR(child->Rotation(), 45, 1e-4);
  // 765 degrees is 45 after two full turns, and 45 - 90 = -45 reads back as 315.
  EXPECT_NEAR(child->LocalRotation(), 315, 1e-4);

  // Re-parenting with worldPositionStays keeps the world placement.
  child->SetParent(nullptr, true);
  EXPECT_NEAR(child->Position().x, 0, 1e-4);
  EXPECT_NEAR(child->Rotation(), 45, 1e-4);
  // The factor of 2 came from the parent; once detached, the node has to carry it in its own
  // scale.
  EXPECT_NEAR(child->LocalScale().x, 2, 1e-5);
}

TEST_F(SceneGraph, PlacementStampGrowsForDescendantsOfAMovedNode) {
  Node* a = Node::Create("a");
  Node* b = Node::Create("b", a);
  uint64_t before = b->PlacementStamp();
  a->SetLocalPosition({1, 2, 0});
  // Only a was moved, but b's stamp must grow too, since b's world position depends on a.
  EXPECT_GT(b->PlacementStamp(), before);
  EXPECT_NEAR(b->Position().x, 1, 1e-6);
}

TEST_F(SceneGraph, ActiveInHierarchyFollowsAncestors) {
  Node* a = Node::Create("a");
  Node* b = Node::Create("b", a);
  Node* c = Node::Create("c", b);
  b->SetActive(false);
  EXPECT_TRUE(a->ActiveInHierarchy());
  EXPECT_FALSE(c->ActiveInHierarchy());
  // ActiveSelf is the node's own switch and ignores the inactive parent.
  EXPECT_TRUE(c->ActiveSelf());
  b->SetActive(true);
  EXPECT_TRUE(c->ActiveInHierarchy());
  Node* hidden = Node::Create("h");
  hidden->SetActive(false);
  c->SetParent(hidden);
  EXPECT_FALSE(c->ActiveInHierarchy());
}

TEST_F(SceneGraph, LayersAndMasks) {
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("UI"), 5);
  EXPECT_EQ(Layers::NameToLayer("no such layer"), -1);
  int rope = Layers::NameToLayer("Rope");
  int box = Layers::NameToLayer("Box");
  ASSERT_GE(rope, 0);
  ASSERT_GE(box, 0);
  // An unknown name adds no bit to the mask, although NameToLayer gives -1 for it.
  EXPECT_EQ(Layers::GetMask("Rope", "Box", "missing"), (1u << rope) | (1u << box));
  EXPECT_EQ(Layers::LayerToName(Layers::NameToLayer("Gas")), "Gas");
}

TEST_F(SceneGraph, DestroyedNodeStaysReadableUntilFrameEndThenTestsAsGone) {
  struct Destroyer : Component {
    Node* victim = nullptr;
    bool readDuringFrame = false;
    WeakRef<Node> ref;
    void Update() override {
      if (!victim) return;
      ref = victim;
      Engine::Destroy(victim);
      // Evaluated in the same Update as the destroy, when the node must still be reachable and
      // already marked as pending.
      readDuringFrame = ref && ref->name == "victim" && ref->IsDestroyPending();
      victim = nullptr;
    }
  };
  Node* victim = Node::Create("victim");
  Node* child = Node::Create("child", victim);
  WeakRef<Node> childRef(child);
  auto* d = Node::Create("d")->AddComponent<Destroyer>();
  d->victim = victim;
  engine().Frame();
  EXPECT_TRUE(d->readDuringFrame);
  EXPECT_FALSE(d->ref);
  // The child was never destroyed by name; it goes with its parent.
  EXPECT_FALSE(childRef);
  EXPECT_EQ(engine().Find("victim"), nullptr);
}

TEST_F(SceneGraph, ScenesReplaceNonPersistentRootsOnly) {
  int built = 0;
  engine().RegisterScene("GameScene", [&] {
    ++built;
    Node::Create("SceneRoot");
  });
  engine().RegisterScene("EditorScene", [&] { Node::Create("EditorRoot"); });
  EXPECT_TRUE(engine().LoadScene("GameScene"));
  Node* keep = Node::Create("Keeper");
  keep->DontDestroyOnLoad();
  WeakRef<Node> sceneRoot = engine().Find("SceneRoot");
  ASSERT_TRUE(sceneRoot);

  // Called outside a frame, so the new scene is in place by the time the call returns.
  EXPECT_TRUE(engine().LoadScene("EditorScene"));
  EXPECT_FALSE(sceneRoot);
  EXPECT_NE(engine().Find("Keeper"), nullptr);
  EXPECT_NE(engine().Find("EditorRoot"), nullptr);
  EXPECT_EQ(engine().ActiveScene(), "EditorScene");
  LogCapture log;
  EXPECT_FALSE(engine().LoadScene("Nowhere"));
  // The builder ran once, for the first load: neither registering a scene nor a failed load runs
  // it.
  EXPECT_EQ(built, 1);
}

TEST_F(SceneGraph, SceneLoadAskedDuringAFrameHappensWhenItEnds) {
  struct Loader : Component {
    void Update() override {
      // Limited to the first frame, so the load is asked for once.
      if (Time::frameCount() == 1) Engine::Get().LoadScene("B");
    }
  };
  engine().RegisterScene("B", [] { Node::Create("BRoot"); });
  Node::Create("loader")->AddComponent<Loader>();
  engine().Frame();
  EXPECT_NE(engine().Find("BRoot"), nullptr);
  // The node that asked for the load is an ordinary root of the old state and is removed with it.
  EXPECT_EQ(engine().Find("loader"), nullptr);
}

}  // namespace
