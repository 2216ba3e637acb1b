/*
 * Builds the world in which window tests run: a fresh engine, a fixed 768 by 1024 screen and a
 * temporary assets root. SetUp registers the components, links the real assets into that root and
 * writes the small test windows next to them, so the window manager finds both kinds in the same
 * place. TearDown undoes this in an order that leaves nothing for the next test. Taps are passed
 * on to the shared tap helpers.
 */
#include "tests/screens/ScreensFixture.h"

#include <fstream>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "profile/Utils.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/UiTap.h"

namespace bt::test {

namespace fs = std::filesystem;

// Records the text before overwriting it, so a test can see what the label held when Init began.
// Without an int as first argument the label is left alone, and an unknown string empties it.
void LevelLabelView::Init(const ViewArgs& args) {
  received = args;
  auto* label = Find<ui::Text>("Top/@level");
  textAtInit = label ? label->text : "<no label>";
  if (const int* n = args.Get<int>(0); n && label) label->text = Utils::GetString("@level", *n).value_or("");
}

namespace {

// A label window: "Top/@level" (active), "Hidden/@level" (inactive), "Top/@no_such_key".
const char* kLabelTemplate(const char* cls) {
  // Keeps the returned pointer valid after the call, but the next call overwrites the text, so it
  // must be used before then.
  static std::string s;
  s = std::string(R"({ "name": ")") + cls + R"(",
  "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                  { "type": ")" + cls + R"(" } ],
  "children": [
    { "name": "Top", "components": [ { "type": "RectTransform", "sizeDelta": [600, 200] } ],
      "children": [
        { "name": "@level", "components": [ { "type": "Text", "text": "template" } ] },
        { "name": "@no_such_key", "components": [ { "type": "Text", "text": "as authored" } ] } ] },
    { "name": "Hidden", "active": false, "components": [ { "type": "RectTransform" } ],
      "children": [ { "name": "@level", "components": [ { "type": "Text", "text": "template" } ] } ] } ] })";
  return s.c_str();
}

const char* kCanvasTemplate = R"({ "name": "CanvasView",
  "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                  { "type": "Canvas" }, { "type": "CanvasView" } ] })";

const char* kButtonTemplate = R"({ "name": "ButtonView",
  "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                  { "type": "ButtonView" } ],
  "children": [ { "name": "Btn", "components": [ { "type": "RectTransform", "sizeDelta": [400, 200] },
                                                 { "type": "Image" }, { "type": "Button" },
                                                 { "type": "ButtonSoundEffect", "buttonType": "Coins" } ] } ] })";

// Opening a stream doesn't create folders, so the parent is made first.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

}  // namespace

void ScreensTest::SetUp() {
  ResetGameGlobals();
  EngineTest::SetUp();
  RegisterRenderComponents();
  ui::RegisterUiComponents();
  RegisterScreensCoreComponents();
  ComponentRegistry::RegisterType<LevelLabelView>("LevelLabelView");
  ComponentRegistry::RegisterType<OtherView>("OtherView");
  ComponentRegistry::RegisterType<CanvasView>("CanvasView");
  ComponentRegistry::RegisterType<ButtonView>("ButtonView");
  Screen::SetSize(768, 1024);

  // The real assets, seen through links, plus the test windows beside the real ones.
  oldRoot_ = Resources::Root();
  fs::path root = TempDir() / "assets";
  fs::create_directories(root / "UI" / "Prefab");
  // UI is left out because it has to be a real folder here: linked whole, the test windows would
  // be written into the real assets.
  for (auto& e : fs::directory_iterator(oldRoot_))
    if (e.path().filename() != "UI") fs::create_directory_symlink(e.path(), root / e.path().filename());
  for (auto& e : fs::directory_iterator(oldRoot_ / "UI" / "Prefab"))
    fs::create_symlink(e.path(), root / "UI" / "Prefab" / e.path().filename());
  // These names must differ from the real prefabs, as writing to a linked name would follow the
  // link.
  Write(root / "UI/Prefab/LevelLabelView.json", kLabelTemplate("LevelLabelView"));
  Write(root / "UI/Prefab/OtherView.json", kLabelTemplate("OtherView"));
  Write(root / "UI/Prefab/CanvasView.json", kCanvasTemplate);
  Write(root / "UI/Prefab/ButtonView.json", kButtonTemplate);
  Resources::SetRoot(root);
  // Templates read under the former root must not be served from the cache.
  Templates::ClearCache();
}

void ScreensTest::TearDown() {
  EngineTest::TearDown();
  // The root goes back before the cache is cleared, so later loads read the real assets.
  Resources::SetRoot(oldRoot_);
  Templates::ClearCache();
  ResetGameGlobals();
}

Vec2 ScreensTest::ScreenCentre(Node* uiNode) { return ScreenCentreOf(uiNode); }

void ScreensTest::Tap(Vec2 at) { TapAt(engine(), at); }

}  // namespace bt::test
