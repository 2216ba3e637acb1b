/*
 * Builds the render layer's test scene, lays a strip of interface controls over it and lists the
 * pixels where known colours must show. Positions inside the strip are multiples of its height,
 * and the probes are worked out from the same multiples, so a control and its probe have to be
 * moved together. Last, the scene's own probes that the strip would cover are dropped.
 */
#include "app/game/Showcase.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeSprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace bt {

namespace {
using namespace bt::ui;

// Used both to paint the controls and as the colours the probes expect, so changing one here keeps
// the two in step.
constexpr Color kPanel{0.96f, 0.97f, 1.0f, 1};
constexpr Color kButton{1.0f, 0.78f, 0.2f, 1};
constexpr Color kTrack{0.55f, 0.62f, 0.72f, 1};
constexpr Color kCheck{0.2f, 0.7f, 0.3f, 1};
constexpr Color kFill{0.25f, 0.55f, 0.95f, 1};

// With anchors and pivot at {0, 0}, `pos` is the rectangle's lower left corner measured from the
// parent's; the probes count on this.
Node* MakeRect(Node* parent, const char* name, Vec2 pos, Vec2 size) {
  Node* n = Node::Create(name, parent);
  auto* rt = n->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return n;
}

// Four radii per side leave a flat middle between the corners: radius 12 gives a 48 by 48 shape
// with 24 to stretch.
std::shared_ptr<Sprite> Rounded(float radius) {
  ShapeSpec s;
  s.kind = ShapeKind::RoundedRect;
  s.width = s.height = radius * 4;
  s.radius = radius;
  return ShapeSprite::Get(s);
}

// Without a sprite the image is a plain rectangle of colour. Sliced stretches the middle and keeps
// the corners round at any size.
ui::Image* Fill(Node* n, Color c, std::shared_ptr<Sprite> sprite = nullptr) {
  auto* img = n->AddComponent<ui::Image>();
  img->color = c;
  if (sprite) {
    img->sprite = sprite;
    img->type = ImageType::Sliced;
  }
  return img;
}
}  // namespace

GameShowcase BuildGameShowcase() {
  GameShowcase out;
  out.world = BuildRenderShowcase();

  // The strip sits in the upper third, clear of the scene's ground and water.
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // On a 768 x 1024 screen the strip starts at (38.4, 634.88) and measures 691.2 by 102.4.
  const Vec2 stripPos{w * 0.05f, h * 0.62f}, stripSize{w * 0.9f, h * 0.1f};
  out.strip = {stripPos.x, stripPos.y, stripSize.x, stripSize.y};

  Node* canvas = Node::Create("ShowcaseUI");
  canvas->AddComponent<RectTransform>();
  // The probes take one canvas unit as one pixel, so scaling this canvas would move the controls
  // away from them.
  canvas->AddComponent<Canvas>()->sortingOrder = 10;
  Node* panel = MakeRect(canvas, "Panel", stripPos, stripSize);
  Fill(panel, kPanel, Rounded(12));

  const float unit = stripSize.y;  // controls are laid out in strip heights
  Node* btn = MakeRect(panel, "StartBtn", {unit * 0.25f, unit * 0.2f}, {unit * 2.4f, unit * 0.6f});
  Fill(btn, kButton, Rounded(10));
  btn->AddComponent<Button>();
  Node* label = Node::Create("Label", btn);
  label->AddComponent<RectTransform>()->StretchToParent();
  auto* text = label->AddComponent<Text>();
  text->text = "开始 Start";
  text->fontSize = static_cast<int>(unit * 0.3f);
  text->color = {0.25f, 0.16f, 0.05f, 1};
  text->alignment = TextAnchor::MiddleCenter;

  Node* tog = MakeRect(panel, "MusicToggle", {unit * 3.0f, unit * 0.2f}, {unit * 0.6f, unit * 0.6f});
  Fill(tog, kTrack, Rounded(6));
  Node* mark = Node::Create("Checkmark", tog);
  auto* mrt = mark->AddComponent<RectTransform>();
  mrt->StretchToParent();
  // On a stretched rectangle the size is relative to the parent: the 0.6 box leaves a mark of 0.4,
  // with a rim around it for the "toggle box" probe.
  mrt->sizeDelta = {-unit * 0.2f, -unit * 0.2f};
  auto* check = Fill(mark, kCheck);
  auto* toggle = tog->AddComponent<Toggle>();
  toggle->graphic = check;
  toggle->SetIsOn(true);

  // The slider takes what is left of the strip, 240.64 at 768 x 1024. That stays positive while
  // the screen's width is above about 0.49 of its height.
  const float slLeft = unit * 4.0f, slWidth = stripSize.x - slLeft - unit * 0.4f;
  Node* sl = MakeRect(panel, "VolumeSlider", {slLeft, unit * 0.4f}, {slWidth, unit * 0.2f});
  Fill(sl, kTrack);
  Node* fill = Node::Create("Fill", sl);
  fill->AddComponent<RectTransform>()->StretchToParent();
  Fill(fill, kFill);
  auto* slider = sl->AddComponent<Slider>();
  slider->fillRect = fill->GetComponent<RectTransform>();
  // Half way, so that the probes at 0.2 and 0.8 of the width fall on either side of the fill's
  // end.
  slider->SetValue(0.5f);

  auto at = [&](Vec2 local) {
    return std::pair<int, int>{static_cast<int>(stripPos.x + local.x), static_cast<int>(stripPos.y + local.y)};
  };
  auto probe = [&](const char* what, Vec2 local, Color c) {
    auto [x, y] = at(local);
    out.ui.push_back({what, x, y, c, 16});
  };
  probe("panel", {unit * 0.1f, unit * 0.5f}, kPanel);
  // Close to the button's left edge, which is at 0.25, to stay clear of the centred label.
  probe("button edge", {unit * 0.35f, unit * 0.5f}, kButton);
  probe("toggle box", {unit * 3.05f, unit * 0.25f}, kTrack);
  probe("toggle check", {unit * 3.3f, unit * 0.5f}, kCheck);
  probe("slider fill", {slLeft + slWidth * 0.2f, unit * 0.5f}, kFill);
  probe("slider track", {slLeft + slWidth * 0.8f, unit * 0.5f}, kTrack);

  // World probes under the strip would see the strip instead.
  auto& wp = out.world.probes;
  Camera* cam = out.world.camera;
  wp.erase(std::remove_if(wp.begin(), wp.end(),
                          [&](const ColorProbe& p) {
                            // Without a camera no probe can be placed on the screen, so each is
                            // kept.
                            if (!cam) return false;
                            Vec3 s = cam->WorldToScreenPoint({p.world, 0});
                            // The 4 pixel margin also drops probes just outside the strip's edge.
                            return s.x >= stripPos.x - 4 && s.x <= stripPos.x + stripSize.x + 4 &&
                                   s.y >= stripPos.y - 4 && s.y <= stripPos.y + stripSize.y + 4;
                          }),
           wp.end());
  return out;
}

}  // namespace bt
