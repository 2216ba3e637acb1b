// A headless engine with the UI toolkit registered, helpers that build small
// screens in code, and a player's hand: tap, drag, type.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "tests/support/TestEngine.h"

namespace bt::test {

using namespace bt::ui;

class UiTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterRenderComponents();
    RegisterUiComponents();
    Screen::SetSize(768, 1024);
  }

  /// An overlay canvas whose units are screen pixels.
  Node* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    Node* n = Node::Create(name);
    n->AddComponent<RectTransform>();
    auto* c = n->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return n;
  }

  /// A node with a rect: anchored at one point of its parent (`anchor`), with
  /// its pivot there too, moved by `pos` and sized `size`.
  static Node* MakeRect(Node* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    Node* n = Node::Create(name, parent);
    auto* rt = n->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return n;
  }

  /// A rect filling its parent, with an image of the colour.
  static Node* MakeFullPanel(Node* parent, const std::string& name, Color color = {0.2f, 0.2f, 0.2f, 1}) {
    Node* n = Node::Create(name, parent);
    n->AddComponent<RectTransform>()->StretchToParent();
    n->AddComponent<ui::Image>()->color = color;
    return n;
  }

  /// A button at a point of the screen (overlay canvas, pixels), counting its clicks.
  static Button* MakeButton(Node* parent, const std::string& name, Vec2 centre, Vec2 size, int* clicks) {
    Node* n = MakeRect(parent, name, {0, 0}, centre - size * 0.5f, size);
    n->GetComponent<RectTransform>()->pivot = {0, 0};
    n->AddComponent<ui::Image>();
    auto* b = n->AddComponent<Button>();
    if (clicks) b->onClick.Add([clicks] { ++*clicks; });
    return b;
  }

  // --- the player's hand -------------------------------------------------
  void Tap(Vec2 at) {
    Input::Get().Press(at);
    engine().RunFrames(2);
    Input::Get().Release(at);
    engine().RunFrames(2);
  }
  /// Press, move in `steps` frames to `to`, release there.
  void Drag(Vec2 from, Vec2 to, int steps = 10) {
    Input::Get().Press(from);
    engine().RunFrames(1);
    for (int i = 1; i <= steps; ++i) {
      Input::Get().Move(Vec2::Lerp(from, to, static_cast<float>(i) / steps));
      engine().RunFrames(1);
    }
    Input::Get().Release(to);
    engine().RunFrames(1);
  }
  void Type(const std::string& text) {
    Input::Get().TypeText(text);
    engine().RunFrames(1);
  }
  void PressKey(Key k) {
    Input::Get().KeyPress(k);
    engine().RunFrames(2);
  }
};

}  // namespace bt::test
