// The editor's windows at every shape from 9:21 portrait to 16:9 landscape:
// every control on screen and clear of the others, most of the level left
// free to work in, and the controls still working by tap and drag. Set
// BRIMTIDE_SHOTS to a folder to keep the pictures for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "editor/EditLevelItemView.h"
#include "editor/EditorListWindow.h"
#include "editor/EditorTransformBorder.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "level/SceneSetting.h"
#include "mechanisms/hints/QuickHint.h"
#include "mechanisms/hints/QuickHintItem.h"
#include "tests/editor/EditorFixture.h"
#include "windows/UIManager.h"
#include "windows/UiUtils.h"

namespace bt::test {
namespace {

struct Shape {
  int width, height;
};
// 9:21, 9:20, 3:4, 4:3 and 16:9.
const Shape kShapes[] = {{450, 1050}, {450, 1000}, {768, 1024}, {1024, 768}, {1280, 720}};

Rect RectOf(Node* n) { return n->GetComponent<ui::RectTransform>()->ScreenRect(); }

float Shared(const Rect& a, const Rect& b) {
  float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0.5f && h > 0.5f ? w * h : 0;
}
bool Overlap(const Rect& a, const Rect& b) { return Shared(a, b) > 0; }

class EditorLayoutTest : public EditorTest {
 protected:
  void Resize(Shape s) {
    Screen::SetSize(s.width, s.height);
    engine().RunFrames(3);
  }
  std::string Name(Shape s, const char* what) {
    return std::string(what) + "-" + std::to_string(s.width) + "x" + std::to_string(s.height);
  }
  void Shoot(const std::string& name) {
    const char* keep = std::getenv("BRIMTIDE_SHOTS");
    std::filesystem::path dir = keep && *keep ? std::filesystem::path(keep) : TempDir();
    std::filesystem::create_directories(dir);
    RenderSystem::Get().RenderFrame();
    std::string file = (dir / (name + ".png")).string();
    EXPECT_TRUE(RenderSystem::Get().SaveScreenshot(file));
    if (keep && *keep) std::printf("%s\n", file.c_str());
  }
  /// Each rect lies on the screen and clear of every other.
  void ExpectOnScreenAndApart(const std::vector<std::pair<std::string, Rect>>& rects) {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    for (size_t i = 0; i < rects.size(); ++i) {
      const auto& [name, r] = rects[i];
      EXPECT_GE(r.x, -0.5f) << name;
      EXPECT_GE(r.y, -0.5f) << name;
      EXPECT_LE(r.x + r.width, w + 0.5f) << name;
      EXPECT_LE(r.y + r.height, h + 0.5f) << name;
      EXPECT_GT(r.width, 20) << name << " is too small to tap";
      EXPECT_GT(r.height, 20) << name << " is too small to tap";
      for (size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(Overlap(r, rects[j].second)) << name << " overlaps " << rects[j].first;
    }
  }
  EditorTransformBorder* Frame() { return UIManager::GetInst(false)->GetOpenWindow<EditorTransformBorder>(); }
};

TEST_F(EditorLayoutTest, TheMainWindowFitsEveryShapeAndLeavesTheLevelFree) {
  CopyBuiltInLevel("1001");
  Type(Window().levelNumIn, "1001");
  Tap(CentreOf(Window().LevelLoadBtn->node()));
  ASSERT_GT(LiveCount(), 0);
  for (Shape s : kShapes) {
    SCOPED_TRACE(Name(s, "main"));
    Resize(s);
    Shoot(Name(s, "editor"));
    Node* panel = Window().levelLoadUI;
    std::vector<std::pair<std::string, Rect>> controls;
    for (const char* path : {"Input", "loadBtn", "saveBtn", "saveAllIn", "saveAllBtn", "levelList/Input",
                             "levelList/Input2", "levelList/ShowBtn", "undoBtn", "redoBtn"})
      controls.emplace_back(path, RectOf(Utils::FindNode(panel, path)));
    controls.emplace_back("editorOrPlay", RectOf(Window().editorOrPlay->node()));
    controls.emplace_back("palette", RectOf(Window().scrollTrans));
    ExpectOnScreenAndApart(controls);
    // The toggle lies off the file panel and the palette: over the level.
    EXPECT_FALSE(Overlap(RectOf(Window().editorOrPlay->node()), RectOf(panel)));
    // The level as the game shows it stays on screen and mostly clear of
    // the panel and the palette.
    const SceneSetting& set = SceneSetting::inst();
    float hh = set.CameraAdjust, hw = hh * static_cast<float>(set.Width) / static_cast<float>(set.Height);
    Vec2 lo = ScreenOf({-hw, -hh, 0}), hi = ScreenOf({hw, hh, 0});
    Rect level{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    EXPECT_GE(lo.x, -0.5f);
    EXPECT_GE(lo.y, -0.5f);
    EXPECT_LE(hi.x, static_cast<float>(s.width) + 0.5f);
    EXPECT_LE(hi.y, static_cast<float>(s.height) + 0.5f);
    Rect p = RectOf(panel), q = RectOf(Window().scrollTrans);
    EXPECT_FALSE(Overlap(p, q));
    EXPECT_LE((Shared(level, p) + Shared(level, q)) / (level.width * level.height), 0.3f);
    // Every control is at least a finger high on screen.
    EXPECT_GE(RectOf(Window().LevelLoadBtn->node()).height, 40);
    // At least two palette entries show whole.
    int whole = 0;
    for (size_t i = 0; i < Window().scrollContent->ChildCount(); ++i) {
      Node* item = Window().scrollContent->GetChild(i);
      if (!item->ActiveSelf()) continue;
      Rect r = RectOf(item);
      if (r.x >= q.x - 0.5f && r.y >= q.y - 0.5f && r.x + r.width <= q.x + q.width + 0.5f &&
          r.y + r.height <= q.y + q.height + 0.5f)
        ++whole;
    }
    EXPECT_GE(whole, 2);
  }
}

TEST_F(EditorLayoutTest, AtEveryShapeAnObjectIsPulledOutSelectedAndItsPanelsFit) {
  for (Shape s : kShapes) {
    SCOPED_TRACE(Name(s, "frame"));
    Resize(s);
    Primitives* cube = PullOut("MoveCube", {0, 1, 0});
    ASSERT_NE(cube, nullptr);
    Tap(ScreenOf({0, 1, 0}));
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->target.Get(), cube);
    Shoot(Name(s, "editor-movecube"));
    std::vector<std::pair<std::string, Rect>> parts{
        {"Common", RectOf(Utils::FindNode(Frame()->node(), "Common"))},
        {"MoveCube", RectOf(Frame()->cubeMoveTrans)},
        {"openMenu", RectOf(Window().openMenu)},
        {"editorOrPlay", RectOf(Window().editorOrPlay->node())},
    };
    ExpectOnScreenAndApart(parts);
    Key(bt::Key::Delete);
    Tap(CentreOf(Window().openMenu));

    ASSERT_NE(PullOut("Spring", {0, 1, 0}), nullptr);
    Tap(ScreenOf({0, 1, 0}));
    ASSERT_NE(Frame(), nullptr);
    Shoot(Name(s, "editor-spring"));
    ExpectOnScreenAndApart({{"Common", RectOf(Utils::FindNode(Frame()->node(), "Common"))},
                            {"Other", RectOf(Frame()->otherTrans)},
                            {"openMenu", RectOf(Window().openMenu)},
                            {"editorOrPlay", RectOf(Window().editorOrPlay->node())}});
    Key(bt::Key::Delete);
    Tap(CentreOf(Window().openMenu));
    EXPECT_EQ(LiveCount(), 0);
  }
}

// The browser was once drawn at the design size whatever the window: on a
// narrow portrait window its field and buttons were under 30 pixels high.
TEST_F(EditorLayoutTest, TheLevelBrowserFitsEveryShapeWithFingerSizedControls) {
  auto* ui = UIManager::GetInst(false);
  auto expectLaidOut = [&](Shape s) {
    auto* browser = ui->GetOpenWindow<EditorListWindow>();
    ASSERT_NE(browser, nullptr);
    Shoot(Name(s, "editor-browser"));
    Rect view = RectOf(Utils::FindNode(browser->node(), "ScrollView/Viewport"));
    std::vector<std::pair<std::string, Rect>> parts{{"path", RectOf(browser->pathIn->node())},
                                                    {"sure", RectOf(browser->sureBtn->node())},
                                                    {"close", RectOf(browser->close->node())},
                                                    {"list", view}};
    ExpectOnScreenAndApart(parts);
    for (auto& [name, r] : parts) EXPECT_GE(r.height, 44) << name << " is less than a finger high";
    // The first row: at least three levels side by side, whole in the list,
    // their numbers readable.
    std::vector<std::pair<std::string, Rect>> row;
    for (EditLevelItemView* v : browser->itemList) {
      if (!v->node()->ActiveInHierarchy()) continue;
      Rect r = RectOf(v->node());
      if (r.y + r.height < view.y + view.height - 0.5f - r.height * 0.5f) continue;  // not the top row
      row.emplace_back(v->levelNum->text, r);
      EXPECT_GE(r.x, view.x - 0.5f) << v->levelNum->text;
      EXPECT_LE(r.x + r.width, view.x + view.width + 0.5f) << v->levelNum->text;
      EXPECT_GE(RectOf(v->levelNum->node()).height, 16) << v->levelNum->text << "'s number";
    }
    EXPECT_GE(row.size(), 3u);
    ExpectOnScreenAndApart(row);
  };
  for (Shape s : kShapes) {
    SCOPED_TRACE(Name(s, "browser"));
    Resize(s);
    Tap(CentreOf(Window().levelListBtn->node()));
    expectLaidOut(s);
    Tap(CentreOf(ui->GetOpenWindow<EditorListWindow>()->close->node()));
    EXPECT_EQ(ui->GetOpenWindow<EditorListWindow>(), nullptr);
  }
  // Resized while open, from narrow portrait to wide landscape: laid out
  // again, and a tap on a level still opens it.
  Resize(kShapes[1]);
  Tap(CentreOf(Window().levelListBtn->node()));
  Resize(kShapes[4]);
  expectLaidOut(kShapes[4]);
  EditLevelItemView* second = nullptr;
  for (EditLevelItemView* v : ui->GetOpenWindow<EditorListWindow>()->itemList)
    if (v->node()->ActiveInHierarchy() && v->levelNum->text == "1002") second = v;
  ASSERT_NE(second, nullptr);
  Tap(CentreOf(second->node()));
  EXPECT_EQ(ui->GetOpenWindow<EditorListWindow>(), nullptr);
  EXPECT_EQ(Window().levelNumIn->text(), "1002");
}

// The quick messages an author sees on loading and saving read as short
// notes at every shape: a short word on a small plate, a long one (the
// saved file's path) wrapped inside its plate, never a banner across the
// screen, and the stacked messages apart. Their plate was once a fixed
// 1000 x 120 box: two thirds of a portrait screen for "保存成功！", and a
// path overflowing it onto its neighbours.
TEST_F(EditorLayoutTest, QuickMessagesReadAsShortNotesAtEveryShape) {
  CopyBuiltInLevel("1001");
  Type(Window().levelNumIn, "1001");
  auto plateOf = [](const std::string& start) -> QuickHintItem* {
    if (!QuickHint::slef) return nullptr;
    for (size_t i = 0; i < QuickHint::slef->cccontentTransform->ChildCount(); ++i) {
      auto* item = QuickHint::slef->cccontentTransform->GetChild(i)->GetComponent<QuickHintItem>();
      if (item && !item->IsDestroy && item->Text().rfind(start, 0) == 0) return item;
    }
    return nullptr;
  };
  for (Shape s : kShapes) {
    SCOPED_TRACE(Name(s, "messages"));
    Resize(s);
    Tap(CentreOf(Window().LevelLoadBtn->node()));
    Tap(CentreOf(Window().LevelSaveBtn->node()));
    engine().RunFrames(2);
    QuickHintItem* loaded = plateOf("1001");
    QuickHintItem* saved = plateOf("保存成功");
    ASSERT_NE(loaded, nullptr) << "no message on loading";
    ASSERT_NE(saved, nullptr) << "no message on saving";
    Shoot(Name(s, "editor-messages"));
    float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    Rect shortPlate = RectOf(loaded->go), longPlate = RectOf(saved->go);
    ExpectOnScreenAndApart({{"load message", shortPlate}, {"save message", longPlate}});
    EXPECT_LE(shortPlate.width, 0.4f * w) << "a short word on a wide plate";
    EXPECT_LE(shortPlate.height, 0.08f * h);
    EXPECT_LE(longPlate.width, 0.75f * w);
    EXPECT_LE(longPlate.height, 0.16f * h);
    EXPECT_GE(longPlate.height, shortPlate.height) << "the plate follows its lines";
    DrawContext measure;
    for (QuickHintItem* item : {loaded, saved}) {
      Rect box = item->text->rectTransform()->rect();
      Vec2 used = item->text->PreferredSize(measure);
      float pixelsPerUnit = RectOf(item->text->node()).height / box.height;
      float pixel = 1 / pixelsPerUnit;  // glyphs are placed on whole pixels
      EXPECT_LE(used.x, box.width + pixel) << item->Text() << " runs out of its plate";
      EXPECT_LE(used.y, box.height + pixel) << item->Text() << " runs out of its plate";
      EXPECT_GE(item->text->UsedFontSize() * pixelsPerUnit, 12) << item->Text() << " is too small to read";
      EXPECT_LE(item->text->UsedFontSize() * pixelsPerUnit, 0.04f * std::max(w, h)) << item->Text() << " shouts";
    }
    // Gone before the next shape.
    ASSERT_GE([&] {
      for (int f = 0; f < 600; ++f, engine().RunFrames(1))
        if (!plateOf("1001") && !plateOf("保存成功")) return f;
      return -1;
    }(), 0);
  }
}

}  // namespace
}  // namespace bt::test
