// Stages a player taps with the window manager up and the hint windows
// registered: the hint display, the tip dialog and quick messages open
// through UIManager as in the game.
#pragma once

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "mechanisms/hints/HintComponents.h"
#include "tests/mechanisms/TapStageFixture.h"
#include "windows/ScreensCoreComponents.h"
#include "windows/UIManager.h"

namespace bt::test {

class HintStageTest : public TapStageTest {
 protected:
  void SetUp() override {
    TapStageTest::SetUp();
    Screen::SetSize(768, 1024);
    ui::RegisterUiComponents();
    RegisterScreensCoreComponents();
    RegisterHintComponents();
    RegisterHintSeams();
    ASSERT_NE(UIManager::GetInst(false), nullptr);
  }
  void TearDown() override {
    Time::setTimeScale(1);
    TapStageTest::TearDown();
  }

  /// A breakable object held in place, at (x, y).
  static std::string Breakable(float x, float y) { return Record("InteractObj", 1, 1, 0, x, y, "", "Fixed"); }

  /// The screen pixel at the centre of a UI node's rect.
  static Vec2 ScreenCentre(Node* uiNode) {
    auto* rt = uiNode->GetComponent<ui::RectTransform>();
    Rect r = rt->ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  /// A player's tap on a UI node.
  void TapScreen(Vec2 at) {
    Input::Get().Press(at);
    engine().Frame();
    Input::Get().Release(at);
    engine().Frame();
  }
};

}  // namespace bt::test
