/*
 * Checks when the engine calls a component's hooks, how components are looked up through the node
 * tree, and how fixed steps relate to frame time. Recorder components append "id:hook" to the list
 * that gCalls points at, and the tests compare that list with the expected order, clearing it
 * between phases. Frames are driven by hand through engine().Frame and RunFrames, so the times and
 * counts expected here are exact sums.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/support/TestEngine.h"

using namespace bt;

namespace {

// Set by the fixture to the running test's own list and null otherwise, in which case Rec drops
// the call.
std::vector<std::string>* gCalls = nullptr;

struct Recorder : Component {
  std::string id;
  explicit Recorder(std::string i = "r") : id(std::move(i)) {}
  void Rec(const char* what) {
    if (gCalls) gCalls->push_back(id + ":" + what);
  }
  void Awake() override { Rec("Awake"); }
  void OnEnable() override { Rec("OnEnable"); }
  void Start() override { Rec("Start"); }
  void FixedUpdate() override { Rec("FixedUpdate"); }
  void Update() override { Rec("Update"); }
  void LateUpdate() override { Rec("LateUpdate"); }
  void OnDisable() override { Rec("OnDisable"); }
  void OnDestroy() override { Rec("OnDestroy"); }
};

struct Other : Component {};

class Components : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gCalls = &calls;
  }
  void TearDown() override {
    // Cleared before the base class tears the engine down, so hooks that fire during that teardown
    // are not recorded.
    gCalls = nullptr;
    EngineTest::TearDown();
  }
  std::vector<std::string> calls;
};

TEST_F(Components, CreationSetUpRunsBeforeAddComponentReturns) {
  Node* n = Node::Create("n");
  n->AddComponent<Recorder>();
  EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
}

TEST_F(Components, HooksRunInFrameOrder) {
  Node* n = Node::Create("n");
  n->AddComponent<Recorder>();
  calls.clear();
  engine().Frame(0.02f);  // exactly one physics step
  EXPECT_EQ(calls, (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
  calls.clear();
  Engine::Destroy(n);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
}

TEST_F(Components, InactiveNodeDefersCreationSetUpUntilActivated) {
  Node* n = Node::Create("n");
  n->SetActive(false);
  auto* r = n->AddComponent<Recorder>();
  EXPECT_TRUE(calls.empty());
  // No hook at all has run yet, not even Awake; the frame below shows that passing time does not
  // change this, only activation does.
  EXPECT_FALSE(r->HasAwoken());
  engine().Frame();
  EXPECT_TRUE(calls.empty());
  n->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  calls.clear();
  n->SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:OnDisable"}));
}

TEST_F(Components, DisabledComponentGetsNoFrameHooks) {
  Node* n = Node::Create("n");
  auto* r = n->AddComponent<Recorder>();
  r->SetEnabled(false);
  // Drops the hooks from adding and disabling the component. It has not lived through a frame yet,
  // so its Start is still owed and follows OnEnable once it is enabled again.
  calls.clear();
  engine().RunFrames(3);
  EXPECT_TRUE(calls.empty());
  r->SetEnabled(true);
  engine().Frame();
  EXPECT_EQ(calls.front(), "r:OnEnable");
  EXPECT_EQ(calls[1], "r:Start");
}

TEST_F(Components, GetComponentOnNodeChildrenAndAncestors) {
  Node* a = Node::Create("a");
  Node* b = Node::Create("b", a);
  Node* c = Node::Create("c", b);
  auto* ra = a->AddComponent<Recorder>("a");
  auto* rc = c->AddComponent<Recorder>("c");
  auto* ob = b->AddComponent<Other>();
  EXPECT_EQ(a->GetComponent<Other>(), nullptr);
  EXPECT_EQ(a->GetComponentInChildren<Other>(), ob);
  EXPECT_EQ(c->GetComponentInParent<Other>(), ob);
  // The upward search begins at the node itself: c answers with its own Recorder, while b has none
  // and gets the one on a.
  EXPECT_EQ(c->GetComponentInParent<Recorder>(), rc);
  EXPECT_EQ(b->GetComponentInParent<Recorder>(), ra);
  EXPECT_EQ(a->GetComponentsInChildren<Recorder>().size(), 2u);
  b->SetActive(false);
  // With b inactive, c below it is skipped too and only the Recorder on a counts; passing true
  // includes inactive nodes.
  EXPECT_EQ(a->GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(a->GetComponentsInChildren<Recorder>(true).size(), 2u);
  EXPECT_EQ(ra->TypeName(), "Recorder");
}

TEST_F(Components, DestroyedComponentTestsAsGoneAfterFrame) {
  Node* n = Node::Create("n");
  auto* other = n->AddComponent<Other>();
  WeakRef<Other> ref(other);
  // Asks for the destroy from inside Update, while the frame is still running, and clears target
  // so that it asks only once.
  struct Killer : Component {
    Component* target;
    void Update() override {
      if (target) Engine::Destroy(target);
      target = nullptr;
    }
  };
  n->AddComponent<Killer>()->target = other;
  engine().Frame();  // Start, then Update asks for the destroy; it happens as the frame ends
  EXPECT_FALSE(ref);
  EXPECT_EQ(n->GetComponent<Other>(), nullptr);
}

TEST_F(Components, FixedStepsFollowAccumulatorAndTimeScale) {
  struct Counter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto* c = Node::Create("n")->AddComponent<Counter>();
  // A frame of zero length lets the component start without adding time, so the accumulator is
  // still empty when the 60 frames begin.
  engine().Frame(0.0f);  // starts
  for (int i = 0; i < 60; ++i) engine().Frame(1.0f / 60.0f);
  EXPECT_EQ(c->steps, 50);  // one second of 0.02 s steps
  Time::setTimeScale(0);
  engine().RunFrames(30);
  EXPECT_EQ(c->steps, 50);
  // 60 frames before the pause and 30 during it make 90/60 = 1.5 s of unscaled time, while scaled
  // time stays at 1 s.
  EXPECT_NEAR(Time::unscaledTime(), 1.5f, 1e-4);
  EXPECT_NEAR(Time::time(), 1.0f, 1e-4);
  Time::setTimeScale(2);
  for (int i = 0; i < 30; ++i) engine().Frame(1.0f / 60.0f);
  // 30 frames of 1/60 s at double speed are 1 s of game time, hence 50 more steps.
  EXPECT_EQ(c->steps, 100);
  // 1 + 60 + 30 + 30 frames: those at time scale 0 are counted as well.
  EXPECT_EQ(Time::frameCount(), 121);
}

}  // namespace
