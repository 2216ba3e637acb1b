// The small helpers: tall screens, weighted choice, screen-to-local, layers,
// the grey tint and the click sounds of buttons.
#include <array>

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "level/Seams.h"
#include "platform/sound/Common.h"
#include "platform/sound/NimbusSound2D.h"
#include "platform/sound/Voice.h"
#include "tests/screens/ScreensFixture.h"
#include "windows/ButtonSoundEffect.h"
#include "windows/DelayToDo.h"
#include "windows/QuitView.h"
#include "windows/UiUtils.h"
#include "windows/WindowFit.h"

namespace bt::test {
namespace {

// The height is 2.17 times the width at 1080 x 2340 and exactly 2.1 times at 1080 x 2268, so a
// ratio of 2.1 does not yet count as tall. The return value tells whether the edge was lowered.
TEST_F(ScreensTest, TallScreensLowerTheWindowsTopEdgeBy88Units) {
  struct Case {
    int w, h;
    bool lowered;
  };
  for (Case c : {Case{1080, 2340, true}, Case{1080, 1920, false}, Case{1080, 2268, false}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    Screen::SetSize(c.w, c.h);
    auto* view = UIManager::OpenWindow<OtherView>();
    engine().RunFrames(1);
    auto* rt = view->node()->GetComponent<ui::RectTransform>();
    // Taken before the adjustment as the baseline: a negative offsetMax.y pulls the top edge down,
    // so the height must shrink by the same 88 units.
    float fullHeight = rt->LaidOutRect().height;
    EXPECT_EQ(Utils::TallScreenAdjust(view->node()), c.lowered);
    engine().RunFrames(1);
    EXPECT_NEAR(rt->offsetMax().y, c.lowered ? -88 : 0, 1e-3f);
    EXPECT_NEAR(rt->LaidOutRect().height, fullHeight - (c.lowered ? 88 : 0), 1e-2f);
    // Each size gets a new window, so no inset carries over from the size before.
    view->Close();
  }
}

TEST_F(ScreensTest, AFittedWindowKeepsTheDesignWholeOffTheBannerAndFollowsResizes) {
  BannerStrip banner{100, true};
  // The provider captures the local by reference, so assigning to banner in the loop is enough to
  // change what the window is told.
  Seams::Get().screens.bannerStrip.Set([&banner] { return banner; });
  auto* view = UIManager::OpenWindow<QuitView>();
  ASSERT_NE(view, nullptr);
  auto* fit = view->node()->GetComponent<WindowFit>();
  ASSERT_NE(fit, nullptr) << "the dialog's template carries the fit";
  // Called once, before the sizes change. The inset that appears at 1080 x 2340 and goes again at
  // 1080 x 1920 therefore comes from the window following the resize, not from another call.
  Utils::TallScreenAdjust(view->node());
  auto screenRect = [&](const char* path) {
    Node* n = path ? view->node()->Find(path) : view->node();
    return n->GetComponent<ui::RectTransform>()->ScreenRect();
  };
  struct Case {
    int w, h;
    BannerStrip banner;
    // Heights count up from the bottom of the screen. With 720 pixels and a 100 pixel banner on
    // top the window spans 0 to 620. In the tall case 88 units at 1080 / 1536 pixels each make
    // 61.875 pixels, which puts the top at 2278.125.
    float top, bottom;  // the window's edges on the screen, pixels
    bool scaled;
  } cases[] = {
      {1280, 720, {100, true}, 620, 0, true},       // landscape, banner along the top
      {1280, 720, {60, false}, 720, 60, true},      // the banner moved to the bottom
      {1080, 2340, {0, false}, 2340 - 88 * 1080.0f / 1536, 0, false},  // tall: the list inset applies
      {1080, 1920, {0, false}, 1920, 0, false},     // resized back from tall: the inset goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    Screen::SetSize(c.w, c.h);
    banner = c.banner;
    // Frames must run between the change and the measuring, or the rectangles would still be those
    // of the previous case.
    engine().RunFrames(2);
    Rect r = screenRect(nullptr);
    EXPECT_NEAR(r.yMax(), c.top, 1);
    EXPECT_NEAR(r.y, c.bottom, 1);
    EXPECT_NEAR(r.x, 0, 1);
    EXPECT_NEAR(r.xMax(), c.w, 1);
    EXPECT_EQ(fit->Scale() < 1, c.scaled);
    // The dialog's own buttons sit inside, at the design spacing scaled alike.
    for (const char* b : {"Btn_ok", "Btn_Cancel", "Panel"}) {
      Rect br = screenRect(b);
      EXPECT_GE(br.y, r.y - 1) << b;
      EXPECT_LE(br.yMax(), r.yMax() + 1) << b;
      // The design is 1536 units wide, so at 1280 pixels one unit is 0.833 pixels before the fit
      // shrinks it further. rect() is in the window's own units and ScreenRect() in pixels, hence
      // the conversion.
      float pixelsPerUnit = c.w / 1536.0f * fit->Scale();
      EXPECT_NEAR(br.width, view->node()->Find(b)->GetComponent<ui::RectTransform>()->rect().width * pixelsPerUnit, 1) << b;
    }
  }
  view->Close();
}

TEST(RandomIndex, FollowsTheWeightsAndNeverPicksAZeroWeight) {
  // A fixed seed makes the counts repeatable. The weights add up to 4, so index 0 should come up
  // in 1/4 of the draws and index 2 in 3/4.
  Random::Seed(7);
  const std::array<int32_t, 3> weights{1, 0, 3};
  std::array<int, 3> hits{};
  const int n = 20000;
  for (int i = 0; i < n; ++i) ++hits[Utils::RandomIndex(weights)];
  EXPECT_EQ(hits[1], 0);
  EXPECT_NEAR(hits[0] / static_cast<double>(n), 0.25, 0.02);
  EXPECT_NEAR(hits[2] / static_cast<double>(n), 0.75, 0.02);
  // Nothing to choose from: index 0.
  EXPECT_EQ(Utils::RandomIndex(std::array<int32_t, 3>{0, 0, 0}), 0);
  // An empty list has no element 0, so a caller must check for one before using the result as an
  // index.
  EXPECT_EQ(Utils::RandomIndex({}), 0);
}

TEST_F(ScreensTest, ScreenPointsLandOnTheWorldPlaneInTheParentsSpace) {
  Node* camNode = Node::Create("Main Camera");
  camNode->tag = "MainCamera";
  camNode->SetPosition({0, 0, -10});
  camNode->AddComponent<Camera>()->orthographicSize = 20;  // 768 × 1024: 30 × 40 units
  Node* parent = Node::Create("WaterParent");
  parent->SetPosition({5, 2, 0});
  parent->SetLocalScale({2, 2, 1});
  engine().RunFrames(1);
  // The middle of the screen is world (0, 0). Seen from a parent at (5, 2) with scale 2 that is (0
  // - 5) / 2 = -2.5 and (0 - 2) / 2 = -1.
  Vec3 centre = Utils::ScreenToLocalPos({384, 512}, parent);
  EXPECT_NEAR(centre.x, -2.5f, 1e-3f);
  EXPECT_NEAR(centre.y, -1.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 0, 1e-3f);
  // Without a parent the result stays in world space: half of 30 x 40 units is (15, 20).
  Vec3 corner = Utils::ScreenToLocalPos({768, 1024}, nullptr);
  EXPECT_NEAR(corner.x, 15, 1e-3f);
  EXPECT_NEAR(corner.y, 20, 1e-3f);
}

TEST_F(ScreensTest, LayersAndLookupsReachEveryDescendant) {
  Node* root = Node::Create("Obj");
  Node* a = Node::Create("a", root);
  Node* b = Node::Create("b", a);
  b->AddComponent<ui::RectTransform>();
  const int rope = Layers::NameToLayer("Rope");
  // SetChildLayer skips the node it is given and changes what lies below it, at any depth;
  // SetLayerIncludeChild further down changes that node as well.
  StaticUtils::SetChildLayer(root, rope);
  EXPECT_EQ(root->layer, 0);
  EXPECT_EQ(b->layer, rope);
  StaticUtils::SetLayerIncludeChild(root, 5);
  EXPECT_EQ(root->layer, 5);
  EXPECT_EQ(a->layer, 5);
  EXPECT_EQ(b->layer, 5);
  EXPECT_EQ(Utils::Find<ui::RectTransform>(root, "a/b"), b->GetComponent<ui::RectTransform>());
  EXPECT_EQ(Utils::Find<ui::RectTransform>(root, "a"), nullptr);  // a node without one
  // A path that leads nowhere gives null, just like a node that lacks the component.
  EXPECT_EQ(Utils::Find<ui::RectTransform>(root, "a/x"), nullptr);
  EXPECT_TRUE(StaticUtils::IsNullOrEntry(""));
  EXPECT_TRUE(StaticUtils::IsNullOrEntry(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(StaticUtils::IsNullOrEntry("x"));
  // This is 127 / 255, a middle grey with full opacity.
  EXPECT_FLOAT_EQ(Utils::UIGrayColor.r, 0.49803922f);
  EXPECT_FLOAT_EQ(Utils::UIGrayColor.a, 1);
}

// Adds an open store and a sound service to the screens. Common and Voice keep static state, so
// both are reset before each test; otherwise a switched-off voice or a recorded sound id could
// leak from one test into the next.
class ButtonSounds : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    ASSERT_TRUE(Store::Open(TempDir() / "profile.db").ok());
    Common::Reset();
    Voice::Reset();
    Node::Create("ApplicationScene")->AddComponent<NimbusSound2D>();
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the store goes before the base fixture that supplied its folder.
    Store::Close();
    ScreensTest::TearDown();
  }
};

TEST_F(ButtonSounds, CoinsButtonAsksForItsSoundOnEveryClickWhileSoundIsOn) {
  auto* view = UIManager::OpenWindow<ButtonView>();  // its "Btn" is a Coins button
  engine().RunFrames(1);
  Node* btn = view->node()->Find("Btn");
  // "SFX:coins" has no row in the sound table, so each request shows as the
  // sound service's warning for it.
  const char* request = "not found SoundEffect key:SFX:coins";
  LogCapture log;
  TapNode(btn);
  TapNode(btn);
  EXPECT_EQ(log.Count(request), 2u);
  Voice::SetVoice(false);
  TapNode(btn);
  EXPECT_EQ(log.Count(request), 2u);
  // A type whose key has a row really plays.
  Voice::SetVoice(true);
  // The type is changed on a live button and the next tap already follows it, so the component
  // reads it at click time and does not fix the sound when it is created.
  btn->GetComponent<ButtonSoundEffect>()->type = ButtonType::Nomal;
  TapNode(btn);
  EXPECT_TRUE(Common::SoundIds().count("Common:button"));
  EXPECT_EQ(ButtonSoundEffect::SoundKey(ButtonType::Use), "Common:newbutton");
}

}  // namespace
}  // namespace bt::test
