/*
 * Runs the editor scene without a window and drives it through simulated input, one engine frame
 * at a time. SetUp builds globals, engine, registrations, store and level folder in that order,
 * then loads the scene; TearDown takes them apart. The gesture helpers turn world points or UI
 * nodes into screen pixels, feed Input and run frames so that the editor reacts before the caller
 * looks. PullOut joins these pieces into a palette drag and checks its outcome against the editing
 * stage.
 */
#include "tests/editor/EditorFixture.h"

#include <cmath>
#include <filesystem>

#include "app/game/GameSetup.h"
#include "editor/EditorComponents.h"
#include "engine/store/Store.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "level/SceneSetting.h"
#include "level/factory/EntitiesFactory.h"
#include "tests/support/GameGlobals.h"
#include "windows/UIManager.h"

namespace bt::test {

void EditorTest::SetUp() {
  ResetGameGlobals();
  EngineTest::SetUp();
  Screen::SetSize(768, 1024);
  RegisterGameComponents();
  EntitiesFactory::ResetKinds();
  RegisterGameKinds();
  RegisterEditorComponents();
  SceneSetting::Reload();
  ASSERT_TRUE(Store::Open(TempDir() / "store.db").ok());
  levelFolder = (TempDir() / "levels").generic_string();
  // The store has to be open, and the folder written to it, before LoadScene, so the editor has
  // its level path from the first frame.
  Store::SetString(EditorScene::kLevelPathKey, levelFolder);
  RegisterEditorScene();
  engine().LoadScene(EditorScene::kSceneName);
  engine().RunFrames(3);
  // A fatal failure here keeps the test body from running, so tests may use Window() without a
  // null check.
  ASSERT_NE(EditorScene::Inst, nullptr);
  ASSERT_NE(EditorScene::Inst->editorUi, nullptr);
}

void EditorTest::TearDown() {
  // Both stages go while the engine still runs; the store closes only after the engine is down.
  LevelStage::DestroyWorld(false);
  LevelStage::DestroyWorld(true);
  EngineTest::TearDown();
  Store::Close();
  EntitiesFactory::ResetKinds();
  ResetGameGlobals();
}

Vec2 EditorTest::ScreenOf(Vec3 world) {
  Vec3 s = Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

Vec2 EditorTest::CentreOf(Node* uiNode) {
  auto* rt = uiNode->GetComponent<ui::RectTransform>();
  Rect r = rt->ScreenRect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

void EditorTest::Drag(Vec2 from, Vec2 to, int steps) {
  Input::Get().Press(from);
  engine().RunFrames(1);
  for (int i = 1; i <= steps; ++i) {
    // The last step has t = 1 and ends exactly on `to`; with 8 steps the first covers an eighth of
    // the way. `steps` of 0 skips the moves.
    float t = static_cast<float>(i) / static_cast<float>(steps);
    Input::Get().Move(from + (to - from) * t);
    engine().RunFrames(1);
  }
  Input::Get().Release(to);
  engine().RunFrames(2);
}

void EditorTest::RotateQuarterTurn(Node* around) {
  Vec2 centre = ScreenOf(around->Position());
  Input::Get().Press(centre + Vec2{0, -300});
  engine().RunFrames(1);
  for (int i = 1; i <= 9; ++i) {
    // Screen y points up, so the drag starts straight below the centre at -90 degrees; nine steps
    // of 10 degrees bring it to 0, straight to the right.
    float a = -1.5707963f + 1.5707963f * static_cast<float>(i) / 9;
    Input::Get().Move(centre + Vec2{300 * std::cos(a), 300 * std::sin(a)});
    engine().RunFrames(1);
  }
  Input::Get().Release();
  engine().RunFrames(2);
}

void EditorTest::Tap(Vec2 at) {
  Input::Get().Press(at);
  // Press and release fall in separate frames, so the editor sees the pointer down before it goes
  // up.
  engine().RunFrames(1);
  Input::Get().Release(at);
  engine().RunFrames(2);
}

void EditorTest::Key(bt::Key k) {
  Input::Get().KeyPress(k);
  engine().RunFrames(2);
}

void EditorTest::Type(ui::InputField* field, const std::string& text, bool submit) {
  ASSERT_NE(field, nullptr);
  Tap(CentreOf(field->node()));
  ASSERT_TRUE(field->isFocused()) << "the tap on the field did not focus it";
  // The bound ends the loop if Backspace has no effect; the check below then fails instead of the
  // test hanging.
  for (int i = 0; i < 256 && !field->text().empty(); ++i) Key(bt::Key::Backspace);
  ASSERT_EQ(field->text(), "");
  for (char c : text) {
    Input::Get().TypeText(std::string(1, c));
    engine().RunFrames(1);
  }
  if (submit) Key(bt::Key::Return);
}

Primitives* EditorTest::PullOut(const std::string& kind, Vec3 to) {
  Node* item = Window().scrollContent->FindChild(kind);
  if (!item) return nullptr;
  // Bring the entry into view first, as an author scrolls the palette.
  auto* scroll = Window().scrollTrans->GetComponent<ui::ScrollRect>();
  auto* rt = item->GetComponent<ui::RectTransform>();
  auto* content = Window().scrollContent->GetComponent<ui::RectTransform>();
  // A strip scrolls sideways, the column of a landscape window up and down.
  if (scroll->vertical && !scroll->horizontal)
    content->anchoredPosition = {content->anchoredPosition.x, -rt->anchoredPosition.y};
  else
    content->anchoredPosition = {-rt->anchoredPosition.x, content->anchoredPosition.y};
  engine().RunFrames(1);
  size_t before = Stage()->loadedObj.size();
  Drag(CentreOf(item), ScreenOf(to), 8);
  // Exactly one new entry counts as success. An unknown kind returns null silently, a failed pull
  // also records a failure, so tests that expect a refusal call Drag directly.
  if (Stage()->loadedObj.size() != before + 1) {
    ADD_FAILURE() << kind << ": " << before << " objects before the pull, " << Stage()->loadedObj.size() << " after";
    return nullptr;
  }
  return Stage()->loadedObj.back().Get();
}

int EditorTest::LiveCount() {
  int n = 0;
  // The list can hold empty references and objects awaiting destruction, so its size may exceed
  // the live count.
  for (auto& r : Stage()->loadedObj)
    if (r && !r->node()->IsDestroyPending()) ++n;
  return n;
}

bool EditorTest::OnScreen(const std::string& text) {
  for (auto& root : engine().Roots())
    for (auto* t : root->GetComponentsInChildren<ui::Text>())
      if (t->Enabled() && t->node()->ActiveInHierarchy() && t->text.find(text) != std::string::npos) return true;
  return false;
}

void EditorTest::CopyBuiltInLevel(const std::string& key) {
  // The folder may not exist yet. A missing source level makes copy_file throw, which fails the
  // test.
  std::filesystem::create_directories(levelFolder);
  std::filesystem::copy_file(std::string(BRIMTIDE_SOURCE_LEVELS) + "/" + key + ".json",
                             levelFolder + "/" + key + ".json",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace bt::test
