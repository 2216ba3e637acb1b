// One author's whole session, played through the pointer, keys and frames:
// load 1001, scroll the palette sideways, pull out every kind, select, move,
// stretch, rotate, change panels, undo and redo, play and back, save, open the
// browser, export. Built with the sanitizer preset this is the test that
// catches memory faults on the editor's paths (ctest --preset sanitize).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "editor/EditLevelItemView.h"
#include "editor/EditorData.h"
#include "editor/EditorListWindow.h"
#include "editor/EditorTransformBorder.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "level/objects/ObjType.h"
#include "mechanisms/Fan.h"
#include "tests/editor/EditorFixture.h"
#include "windows/UIManager.h"
#include "windows/UiUtils.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

class AuthorSession : public EditorTest {
 protected:
  EditorTransformBorder* Frame() { return UIManager::GetInst(false)->GetOpenWindow<EditorTransformBorder>(); }
  EditorListWindow* Browser() { return UIManager::GetInst(false)->GetOpenWindow<EditorListWindow>(); }
  size_t Steps() { return Window().History().UndoSteps(); }
  /// Draws the screen as a window would, palette previews and all.
  void Draw() { RenderSystem::Get().RenderFrame(); }
  Node* PanelNode(const char* path) { return Utils::FindNode(Window().levelLoadUI, path); }

  void Chord(bt::Key k) {
    Input::Get().Queue({InputEvent::Type::KeyDown, {}, bt::Key::LeftControl});
    Key(k);
    Input::Get().Queue({InputEvent::Type::KeyUp, {}, bt::Key::LeftControl});
    engine().RunFrames(1);
  }
  /// The shown row of the property area labelled `label`.
  ui::InputField* Field(const std::string& label) {
    for (size_t i = 0; i < Frame()->otherTrans->ChildCount(); ++i) {
      Node* row = Frame()->otherTrans->GetChild(i);
      auto* text = Utils::Find<ui::Text>(row, "Text");
      if (row->ActiveSelf() && text && text->text == label) return Utils::Find<ui::InputField>(row, "InputField");
    }
    return nullptr;
  }
};

TEST_F(AuthorSession, FromLoadingTheFirstLevelToExportingThePack) {
  CopyBuiltInLevel("1001");
  Type(Window().levelNumIn, "1001");
  Tap(CentreOf(Window().LevelLoadBtn->node()));
  const int loaded = LiveCount();
  ASSERT_GT(loaded, 3);
  EXPECT_TRUE(OnScreen("1001加载成功！"));
  Draw();

  // The palette scrolls sideways and back; nothing is pulled out by it.
  auto* content = Window().scrollContent->GetComponent<ui::RectTransform>();
  Node* duckItem = Window().scrollContent->FindChild("Duck");
  ASSERT_NE(duckItem, nullptr);
  Vec2 c = CentreOf(duckItem);
  float x0 = content->anchoredPosition.x;
  Drag(c, c - Vec2{500, 0}, 12);
  engine().RunFrames(30);
  Draw();
  EXPECT_LT(content->anchoredPosition.x, x0 - 200) << "the palette did not scroll";
  Drag(c - Vec2{300, 0}, c + Vec2{900, 0}, 12);  // past its start: it springs back
  engine().RunFrames(60);
  Draw();
  EXPECT_EQ(LiveCount(), loaded);

  // Every kind comes out, is selected by a tap, moves with the frame and goes with Delete.
  const Vec3 spot{0, -7.5f, 0};
  size_t count = 0;
  const ObjType* kinds = AllObjTypes(count);
  for (size_t i = 0; i < count; ++i) {
    std::string kind = ObjTypeName(kinds[i]);
    SCOPED_TRACE(kind);
    Primitives* obj = PullOut(kind, spot);
    ASSERT_NE(obj, nullptr);
    Tap(ScreenOf(spot));
    ASSERT_NE(Frame(), nullptr) << "a tap on the new object selected nothing";
    EXPECT_EQ(Frame()->target.Get(), obj);
    Draw();
    // Held off its centre, where a hint's text handle may lie.
    Rect frame = Frame()->moveTrans->GetComponent<ui::RectTransform>()->ScreenRect();
    Vec2 grip{frame.x + frame.width * 0.2f, frame.y + frame.height * 0.2f};
    Drag(grip, grip + (ScreenOf(spot + Vec3{1, 0.5f, 0}) - ScreenOf(spot)));
    EXPECT_NEAR(obj->OriginalPos().x, spot.x + 1, 0.05);
    EXPECT_NEAR(obj->OriginalPos().y, spot.y + 0.5f, 0.05);
    Key(bt::Key::Delete);
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_EQ(LiveCount(), loaded);
    Tap(CentreOf(Window().openMenu));
  }

  // Select, stretch, rotate: each gesture is one undo step.
  Primitives* box = PullOut("Primitives", spot);
  ASSERT_NE(box, nullptr);
  size_t steps = Steps();
  Tap(ScreenOf(spot));
  ASSERT_NE(Frame(), nullptr);
  float w = box->OriginalScale().x;
  Vec2 h = CentreOf(Frame()->RightDragCollider);
  Drag(h, h + (ScreenOf({1, 0, 0}) - ScreenOf({0, 0, 0})));
  EXPECT_NEAR(box->OriginalScale().x, w + 1, 0.03);
  EXPECT_EQ(Steps(), steps + 1) << "one stretch";
  RotateQuarterTurn(box->node());
  EXPECT_NEAR(std::fmod(box->node()->LocalEulerAngles().z + 360, 360.0f), 90, 0.5);
  EXPECT_EQ(Steps(), steps + 2) << "one rotation";
  Type(Frame()->angle, "30");
  EXPECT_EQ(Steps(), steps + 3) << "one typed angle";
  // A diagonal nudge: two arrows held, let go one after the other.
  Input::Get().Queue({InputEvent::Type::KeyDown, {}, bt::Key::Right});
  Input::Get().Queue({InputEvent::Type::KeyDown, {}, bt::Key::Up});
  engine().RunFrames(60);
  Input::Get().Queue({InputEvent::Type::KeyUp, {}, bt::Key::Right});
  engine().RunFrames(10);
  Input::Get().Queue({InputEvent::Type::KeyUp, {}, bt::Key::Up});
  engine().RunFrames(2);
  EXPECT_EQ(Steps(), steps + 4) << "one nudge with two arrows";
  // Undo rebuilds the stage: the objects are new ones, read back from the level.
  auto last = [&] { return Stage()->loadedObj.back().Get(); };
  Chord(bt::Key::Z);
  EXPECT_EQ(Steps(), steps + 3);
  EXPECT_NEAR(last()->node()->LocalEulerAngles().z, 30, 0.01) << "before the arrow";
  Chord(bt::Key::Z);
  EXPECT_NEAR(std::fmod(last()->node()->LocalEulerAngles().z + 360, 360.0f), 90, 0.5) << "before the typed angle";
  Chord(bt::Key::Z);
  EXPECT_NEAR(last()->node()->LocalEulerAngles().z, 0, 0.01) << "before the rotation";
  EXPECT_NEAR(last()->OriginalScale().x, w + 1, 0.03);
  for (int i = 0; i < 3; ++i) Chord(bt::Key::Y);
  EXPECT_EQ(Steps(), steps + 4);
  EXPECT_NEAR(last()->node()->LocalEulerAngles().z, 30, 0.01);
  Tap(CentreOf(Window().openMenu));

  // A panel: the fan's four fields apply on confirm, one step.
  auto* fan = dynamic_cast<Fan*>(PullOut("Fan", {3, -6, 0}));
  ASSERT_NE(fan, nullptr);
  Tap(ScreenOf({3, -6, 0}));
  ASSERT_NE(Frame(), nullptr);
  steps = Steps();
  Type(Field("风区高"), "6");
  Tap(CentreOf(Frame()->sureBtn->node()));
  EXPECT_FLOAT_EQ(fan->height, 6);
  EXPECT_EQ(Steps(), steps + 1);
  Tap(CentreOf(Window().openMenu));

  // Play with water and back: the editing stage is as it was.
  std::string edited = Stage()->GetJson();
  Tap(CentreOf(Window().editorOrPlay->node()));
  ASSERT_TRUE(Window().IsPlaying());
  Input::Get().Press(ScreenOf({0, 3, 0}));
  engine().RunFrames(90);
  Draw();
  Input::Get().Release();
  engine().RunFrames(2);
  Tap(CentreOf(Window().editorOrPlay->node()));
  ASSERT_FALSE(Window().IsPlaying());
  EXPECT_EQ(Stage()->GetJson(), edited);

  // Save: document and thumbnail, and the author sees it worked.
  Tap(CentreOf(Window().LevelSaveBtn->node()));
  EXPECT_TRUE(OnScreen("保存成功！"));
  engine().RunFrames(2);
  Draw();
  engine().RunFrames(20);
  EXPECT_FALSE(Window().IsSaving());
  EXPECT_EQ(EditorData::ReadText(levelFolder + "/1001.json").value_or(""), edited);
  EXPECT_TRUE(fs::exists(levelFolder + "/LevelTexture/1001.png"));

  // The browser opens on the range and loads the tapped level.
  Type(Window().levelListStartIn, "1001");
  Type(Window().levelListEndIn, "1003");
  Tap(CentreOf(Window().levelListBtn->node()));
  ASSERT_NE(Browser(), nullptr);
  Draw();
  EditLevelItemView* entry = nullptr;
  for (EditLevelItemView* v : Browser()->itemList)
    if (v->node()->ActiveInHierarchy() && v->levelNum->text == "1001") entry = v;
  ASSERT_NE(entry, nullptr);
  Tap(CentreOf(entry->node()));
  EXPECT_EQ(Browser(), nullptr);
  EXPECT_EQ(Stage()->GetJson(), edited);

  // Export up to 1001.
  Type(Window().saveAllIn, "1001");
  Tap(CentreOf(Window().LevelSaveAllBtn->node()));
  EXPECT_TRUE(OnScreen("导出数据成功"));
  ASSERT_TRUE(fs::is_directory(levelFolder + "/OfficialJson"));
  EXPECT_FALSE(fs::is_empty(levelFolder + "/OfficialJson"));
}

TEST_F(AuthorSession, RefusalsAndFailuresShowOnScreen) {
  fs::create_directories(levelFolder);
  ASSERT_TRUE(EditorData::SaveJsonData("5000", ""));
  ASSERT_TRUE(EditorData::SaveJsonData("5001", "{\"root\":[{\"type\":"));
  struct Case {
    const char* what;
    ui::InputField* field;
    const char* text;
    ui::Button* button;
    std::string shown;
  };
  Window().levelListStartIn->SetText("");
  const Case cases[] = {
      {"a key without a file", Window().levelNumIn, "9999", Window().LevelLoadBtn, "备份文件不存在:" + levelFolder + "/9999.json"},
      {"an empty document", Window().levelNumIn, "5000", Window().LevelLoadBtn, "5000.json 是空关卡，未加载"},
      {"a document that does not parse", Window().levelNumIn, "5001", Window().LevelLoadBtn, "5001加载失败："},
      {"a key that names another folder", Window().levelNumIn, "../x", Window().LevelLoadBtn, "level key 不能包含路径分隔符"},
      {"saving without a key", Window().levelNumIn, "", Window().LevelSaveBtn, "level key 不能为空！！"},
      {"an export end that is no number", Window().saveAllIn, "-", Window().LevelSaveAllBtn, "终止ID不是整数：-"},
      {"an export without an end", Window().saveAllIn, "", Window().LevelSaveAllBtn, "请输入要导出的终止关卡ID！"},
      {"a range start that is no number", Window().levelListStartIn, "-", Window().levelListBtn, "起始ID不是整数：-"},
  };
  ASSERT_NE(PullOut("Duck", {0, 1, 0}), nullptr);
  std::string edited = Stage()->GetJson();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Type(c.field, c.text);
    Tap(CentreOf(c.button->node()));
    if (c.button == Window().LevelLoadBtn && !OnScreen(c.shown)) Tap(CentreOf(c.button->node()));  // past the unsaved-edits warning
    EXPECT_TRUE(OnScreen(c.shown));
    engine().RunFrames(240);  // the message fades before the next case
    EXPECT_EQ(Stage()->GetJson(), edited) << "the level in hand is kept";
  }
}

TEST_F(AuthorSession, EveryFieldSaysWhatItTakes) {
  // While empty, each field of the file panel shows what goes into it.
  for (const char* hint : {"关卡ID", "导出到ID", "起始ID", "终止ID"}) EXPECT_TRUE(OnScreen(hint)) << hint;
  Type(Window().levelNumIn, "1001", false);
  EXPECT_FALSE(OnScreen("关卡ID")) << "the placeholder gives way to the text";
  Key(bt::Key::Return);

  // The path editor's speed field keeps its label beside the value.
  ASSERT_NE(PullOut("MoveCube", {0, 1, 0}), nullptr);
  Tap(ScreenOf({0, 1, 0}));
  ASSERT_NE(Frame(), nullptr);
  Node* speed = Frame()->cubeMoveTrans->FindChild("speedInput");
  ASSERT_NE(speed, nullptr);
  auto* label = Utils::Find<ui::Text>(speed, "Label");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->node()->ActiveInHierarchy());
  EXPECT_EQ(label->text, "速度");
}

TEST_F(AuthorSession, TheSpringsCompressionFillStaysInsideItsTrack) {
  ASSERT_NE(PullOut("Spring", {0, 1, 0}), nullptr);
  Tap(ScreenOf({0, 1, 0}));
  ASSERT_NE(Frame(), nullptr);
  Node* sliderNode = Frame()->otherTrans->FindChild("Slider");
  ASSERT_NE(sliderNode, nullptr);
  Rect track = sliderNode->GetComponent<ui::RectTransform>()->ScreenRect();
  Tap({track.x + track.width * 0.75f, track.y + track.height * 0.5f});
  engine().RunFrames(1);
  Rect fill = sliderNode->FindChild("Fill")->GetComponent<ui::RectTransform>()->ScreenRect();
  EXPECT_NEAR(fill.x, track.x, 1);
  EXPECT_NEAR(fill.width, track.width * 0.75f, 2);
  EXPECT_NEAR(fill.y, track.y, 1);
  EXPECT_NEAR(fill.height, track.height, 1);
  // The mass row above keeps its own place.
  ui::InputField* mass = Field("质量");
  ASSERT_NE(mass, nullptr);
  Rect row = mass->node()->GetComponent<ui::RectTransform>()->ScreenRect();
  EXPECT_GE(row.y, fill.y + fill.height);
}

}  // namespace
}  // namespace bt::test
