// A small screen drawn headless and read back: a panel, a button with its
// label, a toggle that is on, a slider half way; clipped rows and the
// drawing order between overlapping windows and world cameras.
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/UiFixture.h"

namespace bt::test {
namespace {

bool Near(Rgba8 a, Rgba8 b, int tol = 10) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(a.r, b.r) <= tol && d(a.g, b.g) <= tol && d(a.b, b.b) <= tol;
}
std::string Show(Rgba8 p) {
  return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")";
}
#define EXPECT_PIXEL(img, x, y, want) \
  EXPECT_TRUE(Near((img).AtBottomUp(x, y), want)) << "pixel " << (x) << "," << (y) << " is " << Show((img).AtBottomUp(x, y))

constexpr Rgba8 kPanel{40, 60, 120, 255};
constexpr Rgba8 kButton{240, 200, 60, 255};
constexpr Rgba8 kCheck{0, 200, 0, 255};
constexpr Rgba8 kTrack{90, 90, 90, 255};
constexpr Rgba8 kFill{250, 120, 0, 255};
constexpr Rgba8 kHandle{255, 255, 255, 255};

Color C(Rgba8 p) { return p.ToColor(); }

bt::Image Shoot() {
  auto img = RenderSystem::Get().ReadScreen();
  EXPECT_TRUE(img.ok()) << img.error();
  return img.ok() ? std::move(*img) : bt::Image();
}

class RenderUiTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Screen::SetSize(320, 240);
  }
  bt::Image Frame() {
    engine().RunFrames(1);
    RenderSystem::Get().RenderFrame();
    return Shoot();
  }
};

TEST_F(RenderUiTest, ASmallScreenShowsPanelButtonWithTextToggleAndSlider) {
  Node* canvas = MakeCanvas();
  Node* panel = MakeFullPanel(canvas, "Panel", C(kPanel));
  panel->GetComponent<RectTransform>()->sizeDelta = {-20, -20};  // a 10-pixel margin

  // A rounded button at the top with a dark label.
  Node* btn = MakeRect(panel, "btn_start", {0.5f, 1}, {0, -20}, {160, 60});
  ShapeSpec shape;
  shape.kind = ShapeKind::RoundedRect;
  shape.width = shape.height = 32;
  shape.radius = 8;
  auto* bg = btn->AddComponent<ui::Image>();
  bg->sprite = ShapeSprite::Get(shape);
  bg->type = ImageType::Sliced;
  bg->color = C(kButton);
  btn->AddComponent<Button>();
  Node* label = Node::Create("level", btn);
  label->AddComponent<RectTransform>()->StretchToParent();
  auto* text = label->AddComponent<Text>();
  text->text = "START";
  text->fontSize = 30;
  text->color = Color::Black();
  text->alignment = TextAnchor::MiddleCenter;

  // A toggle that is on: grey box, green check mark inset by 8.
  Node* tog = MakeRect(panel, "btn_music", {0, 0}, {30, 90}, {50, 50});
  tog->GetComponent<RectTransform>()->pivot = {0, 0};
  tog->AddComponent<ui::Image>()->color = C(kTrack);
  Node* mark = Node::Create("Checkmark", tog);
  auto* mrt = mark->AddComponent<RectTransform>();
  mrt->StretchToParent();
  mrt->sizeDelta = {-16, -16};
  auto* check = mark->AddComponent<ui::Image>();
  check->color = C(kCheck);
  auto* toggle = tog->AddComponent<Toggle>();
  toggle->graphic = check;
  toggle->SetIsOn(true);

  // A slider along the bottom, half way.
  Node* sl = MakeRect(panel, "TimeSlider", {0.5f, 0}, {0, 30}, {200, 20});
  sl->AddComponent<ui::Image>()->color = C(kTrack);
  Node* fill = Node::Create("Fill", sl);
  fill->AddComponent<RectTransform>()->StretchToParent();
  fill->AddComponent<ui::Image>()->color = C(kFill);
  Node* handle = MakeRect(sl, "Handle", {0, 0.5f}, {}, {12, 30});
  handle->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  handle->AddComponent<ui::Image>()->color = C(kHandle);
  auto* slider = sl->AddComponent<Slider>();
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->handleRect = handle->GetComponent<RectTransform>();
  slider->SetValue(0.5f);

  bt::Image img = Frame();
  auto shot = MakeTempDir("ui-render") / "small-screen.png";
  ASSERT_TRUE(img.SavePNG(shot).ok());
  std::cout << "picture: " << shot << "\n";

  EXPECT_PIXEL(img, 5, 5, (Rgba8{0, 0, 0, 255}));  // the margin: nothing drawn
  EXPECT_PIXEL(img, 15, 150, kPanel);
  // Button: x 80..240, y 150..210 (bottom-up); its middle is covered by the label.
  EXPECT_PIXEL(img, 85, 180, kButton);
  EXPECT_PIXEL(img, 235, 180, kButton);
  int dark = 0;
  for (int x = 100; x < 220; ++x)
    if (img.AtBottomUp(x, 180).r < 100) ++dark;
  EXPECT_GT(dark, 10) << "the label's letters show on the button";
  // Toggle: box at 40..90 × 100..150, check mark 48..82 × 108..142.
  EXPECT_PIXEL(img, 43, 103, kTrack);
  EXPECT_PIXEL(img, 65, 125, kCheck);
  // Slider: track 60..260 × 40..60; fill to the middle (160), handle there.
  EXPECT_PIXEL(img, 70, 50, kFill);
  EXPECT_PIXEL(img, 150, 50, kFill);
  EXPECT_PIXEL(img, 200, 50, kTrack);
  EXPECT_PIXEL(img, 160, 50, kHandle);
  EXPECT_PIXEL(img, 160, 67, kHandle);  // the handle stands out of the track

  // Switching the toggle off hides its mark; a group at half alpha fades the panel.
  toggle->SetIsOn(false);
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  img = Frame();
  // Each graphic fades on its own: the half-alpha box over the half-alpha panel.
  EXPECT_PIXEL(img, 65, 125, (Rgba8{55, 60, 75, 255}));
  EXPECT_PIXEL(img, 15, 150, (Rgba8{20, 30, 60, 255}));
}

TEST_F(RenderUiTest, RowsOutsideAMaskedViewportAreNotDrawn) {
  // A level sprite at the world's origin, on the canvas's layer, with no world camera:
  // the overlay must not show it.
  Node* block = Node::Create("Block");
  auto* sr = block->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::FromTexture(Texture::White(), 0.02f);  // 50 units
  sr->color = C(kCheck);
  Node* canvas = MakeCanvas();
  Node* view = MakeRect(canvas, "Viewport", {0.5f, 0.5f}, {}, {100, 100});  // 110..210 × 70..170
  view->AddComponent<RectMask2D>();
  Node* row = MakeRect(view, "item", {0.5f, 0.5f}, {0, 60}, {100, 100});  // half above the viewport
  row->AddComponent<ui::Image>()->color = C(kFill);
  bt::Image img = Frame();
  EXPECT_PIXEL(img, 160, 150, kFill);
  EXPECT_PIXEL(img, 160, 185, (Rgba8{0, 0, 0, 255}));
  EXPECT_PIXEL(img, 5, 5, (Rgba8{0, 0, 0, 255}));
}

TEST_F(RenderUiTest, UiDrawsOverTheWorldAndLaterWindowsOverEarlierOnes) {
  // A world sprite filling the view of a camera that draws first.
  Node* camNode = Node::Create("Main Camera");
  camNode->tag = "MainCamera";
  camNode->SetPosition({0, 0, -10});
  auto* cam = camNode->AddComponent<Camera>();
  cam->orthographicSize = 5;
  Node* world = Node::Create("Block");
  auto* sr = world->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::FromTexture(Texture::White(), 0.05f);  // 20 units: the whole view
  sr->color = C(kTrack);

  Node* low = MakeCanvas("Low", 0);
  MakeRect(low, "home", {0.5f, 0.5f}, {}, {100, 100})->AddComponent<ui::Image>()->color = C(kButton);
  Node* high = MakeCanvas("High", 5);
  MakeRect(high, "dialog", {0.5f, 0.5f}, {25, 0}, {50, 50})->AddComponent<ui::Image>()->color = C(kCheck);
  high->SetAsFirstSibling();
  bt::Image img = Frame();
  EXPECT_PIXEL(img, 20, 20, kTrack);     // world only
  EXPECT_PIXEL(img, 130, 120, kButton);  // the lower canvas over the world
  EXPECT_PIXEL(img, 185, 120, kCheck);   // the higher canvas over the lower one
}

TEST_F(RenderUiTest, ACameraCanvasFillsItsCamerasViewAndIsHitThroughIt) {
  Node* camNode = Node::Create("UICamera");
  camNode->SetPosition({50, 0, -100});
  auto* cam = camNode->AddComponent<Camera>();
  cam->orthographicSize = 3;
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color::Black();
  Node* root = MakeCanvas("UIRoot");
  auto* canvas = root->GetComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  int clicks = 0;
  Button* b = MakeButton(root, "btn", {80, 60}, {40, 40}, &clicks);
  b->node()->GetComponent<ui::Image>()->color = C(kFill);
  bt::Image img = Frame();
  EXPECT_PIXEL(img, 80, 60, kFill);
  EXPECT_PIXEL(img, 120, 60, (Rgba8{0, 0, 0, 255}));
  Tap({80, 60});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::Get().Pointer().pressEventCamera.Get(), cam);
}

}  // namespace
}  // namespace bt::test
