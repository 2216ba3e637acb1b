// A headless engine with the UI toolkit and the window manager registered,
// an assets root that adds the test windows' templates to the real ones, and
// the player's hand: tap a node, tap a point, press a key.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "tests/support/TestEngine.h"
#include "windows/BaseView.h"
#include "windows/ScreensCoreComponents.h"
#include "windows/UGUIEvent.h"
#include "windows/UIManager.h"

namespace bt::test {

/// A window that remembers what its "@level" label showed when Init began,
/// then formats it with the level number given as first argument.
class LevelLabelView : public BaseView {
 public:
  std::string textAtInit;
  ViewArgs received;
  void Init(const ViewArgs& args) override;
};
/// Same template shape, another class (exact-class lookups).
class OtherView : public BaseView {};
/// A window whose root carries a canvas of its own.
class CanvasView : public BaseView {};
/// A window with one button "Btn" in the middle of the screen.
class ButtonView : public BaseView {};

class ScreensTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  UIManager& Manager() { return *UIManager::GetInst(false); }
  /// The screen pixel at the centre of a UI node's rect.
  Vec2 ScreenCentre(Node* uiNode);
  void Tap(Vec2 at);
  void TapNode(Node* uiNode) { Tap(ScreenCentre(uiNode)); }
  void PressKey(Key k) {
    Input::Get().KeyPress(k);
    engine().RunFrames(2);
  }

 private:
  std::filesystem::path oldRoot_;
};

}  // namespace bt::test
