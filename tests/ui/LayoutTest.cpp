// Anchors, pivot and offsets place rects where a layout author expects, on
// phones of different shapes, through the canvas scaler.
#include "tests/ui/UiFixture.h"

namespace bt::test {
namespace {

Rect ScreenRect(Node* n) { return n->GetComponent<RectTransform>()->ScreenRect(); }

void ExpectRect(Rect r, Rect want, const std::string& what) {
  EXPECT_NEAR(r.x, want.x, 0.5f) << what;
  EXPECT_NEAR(r.y, want.y, 0.5f) << what;
  EXPECT_NEAR(r.width, want.width, 0.5f) << what;
  EXPECT_NEAR(r.height, want.height, 0.5f) << what;
}

TEST_F(UiTest, AnchorsAndPivotGiveTheExpectedRectsAtTwoScreenSizes) {
  Node* root = MakeCanvas();
  auto* scaler = root->AddComponent<CanvasScaler>();  // 1536 × 2048 design, match width
  scaler->matchWidthOrHeight = 0;

  // A top bar stretched across the top, 200 units tall, 20 units in from each side.
  Node* bar = Node::Create("sp_top", root);
  auto* barRt = bar->AddComponent<RectTransform>();
  barRt->anchorMin = {0, 1};
  barRt->anchorMax = {1, 1};
  barRt->pivot = {0.5f, 1};
  barRt->sizeDelta = {-40, 200};
  // A button in the bar's right end: anchored at the bar's upper-right, pivot upper-right.
  Node* btn = MakeRect(bar, "btn", {1, 1}, {-10, -10}, {100, 80});
  // A panel in the lower half of the screen, by offsets.
  Node* panel = Node::Create("Panel", root);
  auto* panelRt = panel->AddComponent<RectTransform>();
  panelRt->anchorMin = {0, 0};
  panelRt->anchorMax = {1, 0.5f};
  panelRt->SetOffsetMin({100, 50});
  panelRt->SetOffsetMax({-100, -50});

  struct Case {
    int w, h;
    float scale;  // canvas units → pixels
  };
  for (Case c : {Case{768, 1024, 0.5f}, Case{1080, 2340, 1080.0f / 1536.0f}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    Screen::SetSize(c.w, c.h);
    engine().RunFrames(1);
    float s = c.scale, W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    EXPECT_NEAR(root->GetComponent<Canvas>()->scaleFactor, s, 1e-4f);
    ExpectRect(ScreenRect(root), {0, 0, W, H}, "canvas");
    ExpectRect(ScreenRect(bar), {20 * s, H - 200 * s, W - 40 * s, 200 * s}, "bar");
    ExpectRect(ScreenRect(btn), {W - 20 * s - 10 * s - 100 * s, H - 10 * s - 80 * s, 100 * s, 80 * s}, "button");
    ExpectRect(ScreenRect(panel), {100 * s, 50 * s, W - 200 * s, H * 0.5f - 100 * s}, "panel");
  }
  // Offsets read back as they were set.
  EXPECT_NEAR(panelRt->offsetMin().x, 100, 1e-3f);
  EXPECT_NEAR(panelRt->offsetMax().y, -50, 1e-3f);
}

TEST_F(UiTest, MatchingTheHeightScalesByTheScreenHeight) {
  Node* root = MakeCanvas();
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = 1;
  Screen::SetSize(1080, 1920);
  engine().RunFrames(1);
  EXPECT_NEAR(root->GetComponent<Canvas>()->scaleFactor, 1920.0f / 2048.0f, 1e-4f);
  // Half way between: the geometric mean of the two factors.
  scaler->matchWidthOrHeight = 0.5f;
  engine().RunFrames(1);
  EXPECT_NEAR(root->GetComponent<Canvas>()->scaleFactor, std::sqrt((1080.0f / 1536) * (1920.0f / 2048)), 1e-4f);
}

TEST_F(UiTest, ExpandKeepsTheWholeDesignOnScreensOfAnyShape) {
  Node* root = MakeCanvas();
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->screenMatchMode = ScreenMatchMode::Expand;
  struct Case { int w, h; float factor; };
  for (Case c : {Case{450, 1050, 450.0f / 1536}, Case{768, 1024, 0.5f}, Case{1280, 720, 720.0f / 2048},
                 Case{2560, 1440, 1440.0f / 2048}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    Screen::SetSize(c.w, c.h);
    engine().RunFrames(1);
    EXPECT_NEAR(root->GetComponent<Canvas>()->scaleFactor, c.factor, 1e-4f);
    Rect r = root->GetComponent<RectTransform>()->rect();
    EXPECT_GE(r.width, 1536 - 0.5f);
    EXPECT_GE(r.height, 2048 - 0.5f);
  }
}

TEST_F(UiTest, RectsFollowAParentThatChangesSizeWithoutBeingTouched) {
  Node* root = MakeCanvas();
  Node* box = MakeRect(root, "box", {0.5f, 0.5f}, {}, {200, 100});
  Node* child = Node::Create("fill", box);
  child->AddComponent<RectTransform>()->StretchToParent();
  engine().RunFrames(1);
  ExpectRect(ScreenRect(child), {284, 462, 200, 100}, "before");
  box->GetComponent<RectTransform>()->sizeDelta = {400, 300};
  // Asking for the corners lays out the chain at once, before any frame runs.
  ExpectRect(ScreenRect(child), {184, 362, 400, 300}, "after");
  EXPECT_TRUE(child->GetComponent<RectTransform>()->ContainsScreenPoint({190, 370}, nullptr));
  EXPECT_FALSE(child->GetComponent<RectTransform>()->ContainsScreenPoint({180, 370}, nullptr));
}

}  // namespace
}  // namespace bt::test
