/*
 * Builds node trees from template files and from inline JSON, then checks the result node by node.
 * The fixture registers a marker component whose Awake writes to a shared list, so the
 * nested-template test can check when set-up ran as well as what was built. References between
 * nodes are resolved in a callback after the build, ahead of Awake. Failed builds must return an
 * error and leave no node behind. The last test needs no engine fixture and checks how resource
 * paths are looked up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "tests/support/TestEngine.h"

using namespace bt;

namespace {

// Shared by every marker in the process, so the fixture clears it before each test; labels from an
// earlier test would otherwise break the exact comparison of the order.
std::vector<std::string> gAwakeOrder;

// Records what a template gave it; `peer` is a node path resolved after the build.
struct TestMarker : Component {
  std::string label;
  Node* peer = nullptr;
  bool peerSetBeforeAwake = false;
  void Awake() override {
    gAwakeOrder.push_back(label);
    // Sampled inside Awake, because afterwards a peer resolved too late would look the same as one
    // resolved in time.
    peerSetBeforeAwake = peer != nullptr;
  }
};

class Templates_ : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gAwakeOrder.clear();
    ComponentRegistry::RegisterType<TestMarker>("TestMarker", [](TestMarker& m, const Json& f, TemplateContext& ctx) {
      m.label = fields::String(f, "label");
      std::string peer = fields::String(f, "peer");
      // The path may name a node that is not built yet, so the lookup waits for the end of the
      // build. The string is captured by value because the local is gone by the time the callback
      // runs; the marker and the context are captured by reference and must still be alive then.
      // An empty path leaves the peer null.
      if (!peer.empty()) ctx.AfterBuild([&m, &ctx, peer] { m.peer = ctx.Resolve(peer); });
    });
  }
};

TEST_F(Templates_, NestedTemplateInstantiatesWithPathsTagsLayersAndPlacement) {
  Node* parent = Node::Create("GameObjParent");
  parent->SetLocalPosition({10, 0, 0});
  auto made = Templates::Instantiate("Tests/NestedTemplate", parent);
  ASSERT_TRUE(made) << made.error();
  Node* crate = *made;

  EXPECT_EQ(crate->Parent(), parent);
  EXPECT_EQ(crate->Path(), "GameObjParent/Crate");
  EXPECT_EQ(crate->tag, "Box");
  EXPECT_EQ(crate->layer, Layers::NameToLayer("Box"));
  // Local placement is kept under the new parent.
  EXPECT_NEAR(crate->LocalPosition().x, 1, 1e-6);
  // The parent stands at x = 10 and the crate keeps its local x = 1, which gives 11 in the world.
  EXPECT_NEAR(crate->Position().x, 11, 1e-5);
  EXPECT_NEAR(crate->LocalRotation(), 30, 1e-5);
  EXPECT_NEAR(crate->LocalScale().y, 2, 1e-6);

  Node* shadow = crate->Find("Shadow");
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->layer, 1);
  EXPECT_NEAR(shadow->LocalPosition().y, -0.1f, 1e-6);

  Node* handle = crate->Find("Lid/Handle");
  ASSERT_NE(handle, nullptr);
  // Lid is switched off itself; Handle is off only through its parent, which is enough to hold
  // back its Awake.
  EXPECT_FALSE(crate->Find("Lid")->ActiveSelf());
  EXPECT_FALSE(handle->ActiveInHierarchy());
  auto* handleMarker = handle->GetComponent<TestMarker>();
  ASSERT_NE(handleMarker, nullptr);
  EXPECT_EQ(handleMarker->peer, shadow);  // reference resolved by path
  EXPECT_FALSE(handleMarker->HasAwoken());  // inactive: set-up waits

  // An included template takes the overrides of the including node.
  Node* wheel = crate->Find("WheelLeft");
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->tag, "Wheel");
  EXPECT_NEAR(wheel->LocalScale().x, 0.5f, 1e-6);
  EXPECT_NEAR(wheel->LocalPosition().x, -0.5f, 1e-6);

  // Creation set-up ran once for active nodes, parents first, with all fields set.
  EXPECT_EQ(gAwakeOrder, (std::vector<std::string>{"root", "shadow", "wheel"}));
  // Switching on the ancestor triggers the delayed Awake of Handle. Its peer was resolved back at
  // build time, so Awake already finds it set.
  crate->Find("Lid")->SetActive(true);
  EXPECT_TRUE(handleMarker->HasAwoken());
  EXPECT_TRUE(handleMarker->peerSetBeforeAwake);
}

TEST_F(Templates_, ErrorsReachTheCallerAndLeaveNothingBehind) {
  // Compared after the failed builds: a tree abandoned half-way, as for the unknown component,
  // would show up as an extra root.
  size_t rootsBefore = engine().Roots().size();
  struct Case {
    const char* path;
    const char* message;
  } cases[] = {
      {"Tests/Missing", "template not found: Tests/Missing"},
      {"Tests/Broken", "unknown component type \"NoSuchComponent\""},
      {"../etc/passwd", "template not found"},
  };
  for (auto& c : cases) {
    auto r = Templates::Instantiate(c.path);
    EXPECT_FALSE(r) << c.path;
    // A substring match, so the error may carry more context around the expected words.
    EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
  }
  EXPECT_EQ(engine().Roots().size(), rootsBefore);
}

TEST_F(Templates_, InlineJsonTemplateAndBadJson) {
  Json tree = Json::parse(R"({"name":"A","children":[{"name":"B","children":[{"name":"C"}]}]})");
  auto r = Templates::InstantiateJson(tree, nullptr, "inline");
  ASSERT_TRUE(r);
  // The search starts below the returned root A, so the path begins with its child B.
  EXPECT_NE((*r)->Find("B/C"), nullptr);
  auto bad = Templates::InstantiateJson(Json::parse(R"({"name":"A","layer":"NoLayer"})"), nullptr, "inline");
  EXPECT_FALSE(bad);
  EXPECT_NE(bad.error().find("unknown layer"), std::string::npos);
}

TEST(ResourcePaths, ResolveBelowTheRootOnly) {
  EXPECT_TRUE(Resources::Exists("Tests/Wheel", {".json"}));
  EXPECT_FALSE(Resources::Exists("Tests/Wheel"));  // the extension is not guessed unless asked
  EXPECT_FALSE(Resources::Exists("/etc/passwd"));
  EXPECT_FALSE(Resources::Exists("Tests/../Tests/Wheel", {".json"}));
  // No extension is passed here and the load still succeeds, unlike the bare existence check
  // above.
  auto text = Resources::LoadText("Tests/Wheel");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("Wheel"), std::string::npos);
  auto missing = Resources::LoadBytes("Nothing/Here");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.error(), "resource not found: Nothing/Here");
}

}  // namespace
