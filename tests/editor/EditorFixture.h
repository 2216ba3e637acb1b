// The editor scene headless, driven like an author: press, move, release,
// keys. The level folder is a fresh temporary folder, the store a fresh file.
#pragma once

#include <string>

#include "editor/EditorScene.h"
#include "editor/EditorUIWindow.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "level/LevelStage.h"
#include "level/objects/Primitives.h"
#include "tests/support/TestEngine.h"

namespace bt::ui {
class InputField;
}

namespace bt::test {

class EditorTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  EditorUIWindow& Window() { return *EditorScene::Inst->editorUi; }
  LevelStage* Stage() { return LevelStage::CurEditStageInst; }
  /// The screen pixel of a level world point.
  static Vec2 ScreenOf(Vec3 world);
  /// The screen pixel at the centre of a UI node.
  static Vec2 CentreOf(Node* uiNode);
  /// Press at `from`, move in `steps` frames to `to`, release.
  void Drag(Vec2 from, Vec2 to, int steps = 6);
  void Tap(Vec2 at);
  /// Turns the pointer a quarter turn counter-clockwise around `around`'s screen centre, 300
  /// pixels out, as one drag: the rotation gesture on a selected object.
  void RotateQuarterTurn(Node* around);
  void Key(bt::Key k);
  /// Taps the field, erases its text, types `text` one character a frame,
  /// then Return when `submit`.
  void Type(ui::InputField* field, const std::string& text, bool submit = true);
  /// Pulls a kind out of the palette onto world point `to`; returns the new object.
  Primitives* PullOut(const std::string& kind, Vec3 to);
  /// Live objects of the editing stage.
  int LiveCount();
  /// True when a shown text on screen contains `text` (a message, a label, a placeholder).
  bool OnScreen(const std::string& text);
  /// Copies the built-in level `key` into the level folder.
  void CopyBuiltInLevel(const std::string& key);
  std::string levelFolder;
};

}  // namespace bt::test
