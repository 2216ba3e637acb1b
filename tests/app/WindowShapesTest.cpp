// Every window of the game on screens from 9:21 portrait to 16:9 landscape,
// and on a high-DPI screen, played the way the player meets them: home and
// its settings, the skin store, the chapters and their lock notice, the level
// list scrolled to its end, a level with its HUD, the quit dialog, a won
// level's result, and the small dialogs. What is judged is what the player
// sees: every control whole on the screen and clear of the ad banner, the
// controls that sit side by side not covering each other, texts big enough
// to read. Landscape once cut the home window's start button and laid the
// level button over the title; the banner hid the level list's last row.
//
// BRIMTIDE_KEEP_SHOTS=folder keeps a picture of every window at every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ads/ADSManager.h"
#include "ads/AdsCommon.h"
#include "app/game/GameSetup.h"
#include "app/windows/GameWindows.h"
#include "content/SkinTemplate.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"
#include "engine/store/Store.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/LevelUIView.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "level/ObjectBounds.h"
#include "mechanisms/LevelObjectPicker.h"
#include "mechanisms/hints/HintView.h"
#include "mechanisms/hints/HinttipsView.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/NimbusUtils.h"
#include "profile/UserModel.h"
#include "scene/GameScene.h"
#include "scene/PBase.h"
#include "screens/ChapterItemView.h"
#include "screens/ChapterView.h"
#include "screens/HomeView.h"
#include "screens/LevelItemView.h"
#include "screens/LevelListView.h"
#include "screens/MultMoneyView.h"
#include "screens/NewSkinView.h"
#include "screens/ResultView.h"
#include "screens/SkinStoreView.h"
#include "screens/ThreeStarView.h"
#include "tests/app/ShippedGame.h"
#include "tests/support/TestEngine.h"
#include "windows/QuitView.h"
#include "windows/SaveProblemView.h"
#include "windows/UIManager.h"

namespace bt::test {
namespace {

/// A screen: its drawable size in pixels and how many pixels make one window point.
struct Shape {
  const char* name;
  int w, h;
  float dpi;
};

const Shape kShapes[] = {
    {"Portrait9x21", 540, 1260, 1},  {"Portrait9x20", 450, 1000, 1},   {"Portrait3x4", 768, 1024, 1},
    {"Landscape10x7", 1000, 700, 1}, {"Landscape16x9", 1280, 720, 1}, {"HighDpi16x9", 2560, 1440, 2},
    {"HighDpiPortrait3x4", 1536, 2048, 2},
};

/// The smallest text a player reads comfortably, in window points.
constexpr float kReadablePoints = 9;

bool Overlap(const Rect& a, const Rect& b, float slack = 1) {
  return a.x + slack < b.xMax() && b.x + slack < a.xMax() && a.y + slack < b.yMax() && b.y + slack < a.yMax();
}

std::string Describe(const Rect& r) {
  return "[" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
         std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + "]";
}

// The game as the binary starts it, on a screen of `shape`, with the ad banner up.
class GameOnScreen : public ShippedGameTest {
 protected:
  explicit GameOnScreen(Shape s) : shape(s) {}
  void SetUp() override {
    ShippedGameTest::SetUp();
    // A returning player: the first chapter passed with one star each, so
    // every tile of its list shows its stars and the second chapter stays closed.
    StartShippedGame(shape.w, shape.h, [] {
      for (int key = 1001; key <= 1010; ++key) UserModel::Inst().SavePassLevel(std::to_string(key), 1);
    });
    if (HasFatalFailure()) return;
    manager = UIManager::GetInst(true);
    ASSERT_NE(manager, nullptr);
  }

  // --- the player's hand ---------------------------------------------------------------
  // A point the OS reports in window points (origin top-left), turned into
  // engine pixels the way the window does: on a high-DPI screen a wrong
  // mapping taps beside every control.
  Vec2 FromWindowPoint(Vec2 drawable) const {
    int ww = static_cast<int>(shape.w / shape.dpi), wh = static_cast<int>(shape.h / shape.dpi);
    float px = drawable.x / shape.dpi, py = (shape.h - drawable.y) / shape.dpi;
    return Window::ToEnginePoint(px, py, ww, wh, shape.w, shape.h);
  }
  void Tap(Node* n, const std::string& what) {
    ASSERT_NE(n, nullptr) << what;
    Rect r = Px(n);
    Vec2 at = FromWindowPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    Input::Get().Press(at);
    engine().RunFrames(2);
    Input::Get().Release(at);
    engine().RunFrames(2);
  }
  void Drag(Vec2 from, Vec2 to) {
    Input::Get().Press(FromWindowPoint(from));
    engine().RunFrames(1);
    for (int i = 1; i <= 10; ++i) {
      Input::Get().Move(FromWindowPoint(from + (to - from) * (i / 10.0f)));
      engine().RunFrames(1);
    }
    Input::Get().Release(FromWindowPoint(to));
    engine().RunFrames(30);
  }
  /// Until the black transition has lifted (it takes every tap while it shows).
  void WaitForCurtain() {
    ASSERT_GE(FramesUntil([&] { return !manager->transitionImage->node()->ActiveInHierarchy(); }, 120), 0);
  }
  int FramesUntil(const std::function<bool()>& done, int max) {
    for (int f = 0; f < max; ++f) {
      if (done()) return f;
      engine().RunFrames(1);
    }
    return done() ? max : -1;
  }

  // --- what the player sees ------------------------------------------------------------
  static Rect Px(Node* n) { return n->GetComponent<ui::RectTransform>()->ScreenRect(); }
  float Banner() const { return AdsCommon::GetAdsRealSize().y; }

  Node* Part(BaseView* view, const std::string& path) {
    Node* n = view ? view->node()->Find(path) : nullptr;
    EXPECT_NE(n, nullptr) << path;
    return n;
  }
  /// Whole on the screen and above the banner along the bottom edge.
  void ExpectShown(Node* n, const std::string& what) {
    if (!n) return;
    EXPECT_TRUE(n->ActiveInHierarchy()) << what << " is hidden";
    Rect r = Px(n);
    EXPECT_GE(r.x, -1) << what << " is cut at the left " << Describe(r);
    EXPECT_LE(r.xMax(), shape.w + 1) << what << " is cut at the right " << Describe(r);
    EXPECT_LE(r.yMax(), shape.h + 1) << what << " is cut at the top " << Describe(r);
    EXPECT_GE(r.y, Banner() - 1) << what << " lies under the banner " << Describe(r) << " banner " << Banner();
  }
  void ExpectApart(Node* a, Node* b, const std::string& what) {
    if (!a || !b) return;
    EXPECT_FALSE(Overlap(Px(a), Px(b))) << what << ": " << Describe(Px(a)) << " over " << Describe(Px(b));
  }
  void ExpectReadable(Node* n, const std::string& what) {
    auto* text = n ? n->GetComponent<ui::Text>() : nullptr;
    ASSERT_NE(text, nullptr) << what;
    float units = n->GetComponent<ui::RectTransform>()->rect().height;
    float pixelsPerUnit = units > 0 ? Px(n).height / units : 0;
    int size = text->UsedFontSize() > 0 ? text->UsedFontSize() : text->fontSize;
    EXPECT_GE(size * pixelsPerUnit / shape.dpi, kReadablePoints) << what << " is too small to read";
  }
  /// Every control shown, each text readable, the pairs that sit side by side apart.
  void ExpectLaidOut(BaseView* view, const std::string& window, const std::vector<std::string>& controls,
                     const std::vector<std::string>& texts, const std::vector<std::pair<std::string, std::string>>& apart) {
    SCOPED_TRACE(window);
    ASSERT_NE(view, nullptr) << window << " is not open";
    for (const std::string& c : controls) ExpectShown(Part(view, c), c);
    for (const std::string& t : texts) ExpectReadable(Part(view, t), t);
    // And every other text that shows, down to the smallest note.
    for (auto* t : view->node()->GetComponentsInChildren<ui::Text>())
      if (t->node()->ActiveInHierarchy() && !t->text.empty()) ExpectReadable(t->node(), t->node()->Path() + " \"" + t->text + "\"");
    for (auto& [a, b] : apart) ExpectApart(Part(view, a), Part(view, b), a + " / " + b);
    Keep(window);
  }
  void Keep(const std::string& window) {
    const char* keep = std::getenv("BRIMTIDE_KEEP_SHOTS");
    if (!keep) return;
    auto file = std::filesystem::path(keep) / (std::string(shape.name) + "-" + window + ".png");
    auto saved = RenderSystem::Get().SaveScreenshot(file.string());
    EXPECT_TRUE(saved.ok()) << saved.error();
  }
  /// What a level object draws, on the screen; empty when it draws nothing.
  static Rect SpriteOnScreen(Node* object) {
    std::optional<Rect> world = DrawnWorldBounds(*object);
    if (!world) return Rect{};
    Camera* cam = Camera::main();
    Vec3 a = cam->WorldToScreenPoint({world->x, world->y, 0});
    Vec3 b = cam->WorldToScreenPoint({world->xMax(), world->yMax(), 0});
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  }

  Shape shape{};
  UIManager* manager = nullptr;
};

class WindowShapes : public GameOnScreen, public ::testing::WithParamInterface<Shape> {
 protected:
  WindowShapes() : GameOnScreen(GetParam()) {}
};

TEST_P(WindowShapes, EveryWindowIsWholeAndClearOfTheBanner) {
  // Home, and its settings panel.
  HomeView* home = manager->GetOpenWindow<HomeView>();
  ExpectLaidOut(home, "home", {"Panel/btn_start", "Panel/btn_level", "Coinsboard", "btn_setting", "SkinBtn", "Title/Text"},
                {"Panel/btn_start/level", "Panel/btn_level/Label", "Coinsboard/Count", "SkinBtn/Label"},
                {{"Panel/btn_start", "Coinsboard"}, {"Panel/btn_start", "Title/Text"}, {"Panel/btn_level", "Title/Text"},
                 {"Panel/btn_start", "Panel/btn_level"}, {"Panel/btn_start", "btn_setting"}, {"Coinsboard", "Title/Text"},
                 {"btn_setting", "Title/Text"}, {"SkinBtn", "Panel/btn_level"}});
  Tap(Part(home, "btn_setting"), "settings");
  ExpectLaidOut(home, "settings", {"Settine/btn_music", "Settine/btn_sound", "Settine/btn_shock"}, {"Settine/btn_music/Label"},
                {{"Settine", "Coinsboard"}, {"Settine", "Panel/btn_start"}});
  Tap(Part(home, "btn_setting"), "settings");

  // The skin store hides home while it is open.
  Tap(Part(home, "SkinBtn"), "skin button");
  auto* store = manager->GetOpenWindow<SkinStoreView>();
  ExpectLaidOut(store, "skins", {"Panel", "Panel/Close", "Panel/List"}, {"Panel/Empty"}, {{"Panel/Close", "Panel/List"}});
  if (store) Tap(Part(store, "Panel/Close"), "store close");
  ASSERT_EQ(manager->GetOpenWindow<SkinStoreView>(), nullptr);

  // Chapters, and the notice of a closed one.
  Tap(Part(home, "Panel/btn_level"), "level button");
  auto* chapters = manager->GetOpenWindow<ChapterView>();
  ASSERT_NE(chapters, nullptr);
  ASSERT_GE(chapters->itemList.size(), 2u);
  Node* card0 = chapters->itemList[0]->node();
  ExpectLaidOut(chapters, "chapters", {"Top/btn_back", "Top/StarNum", "Top/Title", "Panel/Scroll View/Viewport"},
                {"Top/Title", "Top/StarNum/Text"},
                {{"Top/btn_back", "Top/Title"}, {"Top/StarNum", "Top/Title"}, {"Chapter", "Panel/Scroll View/Viewport"},
                 {"Top", "Chapter"}});
  ExpectShown(card0, "first chapter card");
  ExpectReadable(card0->Find("NameDi/chapterName"), "chapter name");
  ExpectReadable(card0->Find("StarNum/Text"), "chapter stars");
  Tap(chapters->itemList[1]->node()->Find("Select"), "closed chapter");
  auto* notice = manager->GetOpenWindow<HinttipsView>();
  ExpectLaidOut(notice, "chapter-notice", {"Panel", "Btn_ok"}, {"Btn_ok/@Ok"}, {});
  if (notice) Tap(Part(notice, "Btn_ok"), "notice ok");

  // The level list, scrolled to its last row: the banner must not hide its stars.
  Tap(card0->Find("Select"), "first chapter");
  auto* list = manager->GetOpenWindow<LevelListView>();
  ASSERT_NE(list, nullptr);
  ExpectLaidOut(list, "levels", {"Top/btn_back", "Top/StarNum", "Chapter", "Panel/Scroll View/Viewport"},
                {"Chapter/tx_chapter", "Chapter/tx_star"},
                {{"Top/btn_back", "Top/Title"}, {"Top/StarNum", "Top/Title"}, {"Chapter", "Panel/Scroll View/Viewport"},
                 {"Top", "Chapter"}});
  Rect view = Px(Part(list, "Panel/Scroll View/Viewport"));
  for (int i = 0; i < 4; ++i)
    Drag({view.x + view.width * 0.5f, view.y + view.height * 0.2f}, {view.x + view.width * 0.5f, view.yMax() - 2});
  LevelItemView* last = nullptr;
  for (LevelItemView* item : list->itemList)
    if (item->curData && item->curData->key == "1010") last = item;
  ASSERT_NE(last, nullptr) << "the last level's tile is not in view after scrolling to the end";
  Rect stars = Px(last->node()->Find("StarControl"));
  EXPECT_GE(stars.y, view.y - 1) << "the last row's stars are clipped at the bottom of the list";
  EXPECT_LE(stars.yMax(), view.yMax() + 1);
  ExpectShown(last->node()->Find("StarControl"), "last row's stars");
  ExpectReadable(last->node()->Find("tx_level"), "tile label");
  Keep("levels-end");
  for (int i = 0; i < 4; ++i)
    Drag({view.x + view.width * 0.5f, view.yMax() - view.height * 0.2f}, {view.x + view.width * 0.5f, view.y + 2});
  LevelItemView* first = nullptr;
  for (LevelItemView* item : list->itemList)
    if (item->curData && item->curData->key == "1001") first = item;
  ASSERT_NE(first, nullptr);
  Tap(first->node()->Find("Select"), "level 1");
  ASSERT_GE(FramesUntil([&] { return manager->GetOpenWindow<LevelUIView>() && LevelStage::CurStageInst; }, 120), 0);
  WaitForCurtain();

  // The level: the HUD's controls apart, the tutorial board and every object whole and clear of the HUD.
  auto* hud = manager->GetOpenWindow<LevelUIView>();
  const std::vector<std::string> bar = {"sp_top/btn_stop", "sp_top/tx_level", "sp_top/pl", "sp_top/an_restart/btn_restart",
                                        "sp_top/HintBtn"};
  std::vector<std::pair<std::string, std::string>> pairs;
  for (size_t i = 0; i < bar.size(); ++i)
    for (size_t j = i + 1; j < bar.size(); ++j) pairs.push_back({bar[i], bar[j]});
  {
    SCOPED_TRACE("level");
    ASSERT_NE(hud, nullptr);
    for (const std::string& c : bar) {
      Rect r = Px(Part(hud, c));
      EXPECT_TRUE(r.x >= -1 && r.xMax() <= shape.w + 1 && r.yMax() <= shape.h + 1) << c << " " << Describe(r);
    }
    ExpectReadable(Part(hud, "sp_top/tx_level"), "level label");
    for (auto& [a, b] : pairs) ExpectApart(Part(hud, a), Part(hud, b), a + " / " + b);
    Node* objects = LevelStage::CurStageInst->GameObjParent;
    int seen = 0;
    for (size_t i = 0; i < objects->ChildCount(); ++i) {
      Node* o = objects->GetChild(i);
      Rect r = SpriteOnScreen(o);
      if (r.width <= 0) continue;
      ++seen;
      EXPECT_TRUE(r.x >= -1 && r.xMax() <= shape.w + 1 && r.y >= -1 && r.yMax() <= shape.h + 1)
          << o->name << " is cut off " << Describe(r);
      for (const std::string& c : bar)
        EXPECT_FALSE(Overlap(r, Px(Part(hud, c)))) << o->name << " lies behind " << c << " " << Describe(r);
    }
    EXPECT_GE(seen, 5) << "the walls, the ledge, the duck, the tub and the tutorial board";
    Keep("level");
  }

  // The back key's dialog over the level.
  Input::Get().KeyPress(Key::Back);
  engine().RunFrames(3);
  auto* quit = manager->GetOpenWindow<QuitView>();
  ExpectLaidOut(quit, "quit", {"Btn_ok", "Btn_Cancel", "Panel"}, {"Panel/@GameQuit", "Btn_ok/@Ok"}, {{"Btn_ok", "Btn_Cancel"}});
  if (quit) Tap(Part(quit, "Btn_Cancel"), "cancel");

  // Won through the free hint of level 1: hint, skip, and the result once its stars have shown.
  Tap(Part(hud, "sp_top/HintBtn"), "hint");
  ASSERT_GE(FramesUntil([&] {
              auto* h = manager->GetOpenWindow<LevelUIView>();
              return h && h->node()->Find("sp_top/SkipBtn")->ActiveInHierarchy();
            }, 120), 0);
  WaitForCurtain();
  Tap(manager->GetOpenWindow<LevelUIView>()->node()->Find("sp_top/SkipBtn"), "skip");
  ASSERT_GE(FramesUntil([&] { return manager->GetOpenWindow<ResultView>() != nullptr; }, 240), 0);
  auto* result = manager->GetOpenWindow<ResultView>();
  ASSERT_GE(FramesUntil([&] { return result->node()->Find("Panel/Button")->ActiveInHierarchy(); }, 600), 0);
  engine().RunFrames(30);  // the buttons pop in
  ExpectLaidOut(result, "result",
                {"Panel/Button/btn_next", "Panel/Button/btn_restart", "Panel/Button/btn_List", "Top/btn_back",
                 "Top/StarNum", "Panel/tx_level", "Panel/StarControl"},
                {"Panel/tx_level", "Top/StarNum/Text"},
                {{"Panel/Button/btn_next", "Panel/Button/btn_restart"}, {"Panel/Button/btn_next", "Panel/Button/btn_List"},
                 {"Panel/Button/btn_restart", "Panel/Button/btn_List"}, {"Top/btn_back", "Panel"}, {"Top/StarNum", "Panel"}});

  // The offer of the missing stars, and the two dialogs no flow opens yet.
  LevelData* data = UserModel::Inst().GetLevelData("1001");
  data->starNum = 1;
  auto* offer = UIManager::OpenWindow<ThreeStarView>(data);
  engine().RunFrames(2);
  ExpectLaidOut(offer, "three-star", {"collectBtn", "NoBtn", "StarControl"}, {"collectBtn/@Collect", "NoBtn/@NoThanks"},
                {{"collectBtn", "NoBtn"}, {"StarControl", "collectBtn"}});
  offer->Close();
  auto* skin = UIManager::OpenWindow<NewSkinView>(SkinTemplate::Tem("106"));
  engine().RunFrames(2);
  ExpectLaidOut(skin, "new-skin", {"Btn/Use", "Btn/NoUse", "mc", "Panel/Name"}, {"Panel/Name"},
                {{"Btn/Use", "Btn/NoUse"}, {"mc", "Btn"}, {"Panel/Name", "Btn"}});
  skin->Close();
  auto* money = UIManager::OpenWindow<MultMoneyView>();
  engine().RunFrames(2);
  ExpectLaidOut(money, "reward", {"Close", "Panel"}, {"Close/@GotIt"}, {{"Close", "Text"}});
  money->Close();
  auto* saveProblem = UIManager::OpenWindow<SaveProblemView>(StoreProblem::Unwritable,
                                                             std::string("/home/player/.local/share/brimtide/profile.db"));
  engine().RunFrames(2);
  ExpectLaidOut(saveProblem, "save-problem", {"Panel", "Btn_ok"}, {"Panel/Message", "Panel/Path", "Btn_ok/@GotIt"},
                {{"Panel/Path", "Btn_ok"}});
  saveProblem->Close();
}

// The window resized while a level is played, and the level restarted after:
// the camera fits again, so the walls, the duck and the tub stay whole on the
// screen, and the catcher follows the view's bottom edge (left where it was, a
// taller window would show it, and objects would vanish in sight).
class ResizeDuringPlay : public GameOnScreen {
 protected:
  ResizeDuringPlay() : GameOnScreen({"Start", 768, 1024, 1}) {}

  void ExpectLevelFits(const std::string& when) {
    SCOPED_TRACE(when + " at " + std::to_string(shape.w) + "x" + std::to_string(shape.h));
    ASSERT_NE(LevelStage::CurStageInst, nullptr);
    Node* objects = LevelStage::CurStageInst->GameObjParent;
    int whole = 0;
    for (size_t i = 0; i < objects->ChildCount(); ++i) {
      Node* o = objects->GetChild(i);
      Rect r = SpriteOnScreen(o);
      if (r.width <= 0) continue;
      EXPECT_TRUE(r.x >= -1 && r.xMax() <= shape.w + 1 && r.y >= -1 && r.yMax() <= shape.h + 1)
          << o->name << " is cut off " << Describe(r);
      whole += r.x >= -1 && r.xMax() <= shape.w + 1 && r.y >= -1 && r.yMax() <= shape.h + 1;
    }
    EXPECT_GE(whole, 4);
    Node* duck = objects->FindChild("Duck");
    ASSERT_NE(duck, nullptr);
    EXPECT_TRUE(PBase::IsInsideScreen(duck->Position())) << "the duck counts as off screen";
    Node* catcher = GameScene::scene->node()->FindChild("DestroyOutScreen");
    ASSERT_NE(catcher, nullptr);
    Vec3 top = Camera::main()->WorldToScreenPoint({catcher->Position().x, catcher->Position().y + 0.5f, 0});
    EXPECT_LT(top.y, 0) << "the catcher lies inside the view";
    EXPECT_NEAR(catcher->Position().y, PBase::ScreenLeftDown.y + 1 - GameScene::kCatcherDrop, 1e-3f);
  }
  void Resize(Shape s) {
    shape = s;
    Screen::SetSize(s.w, s.h);
    engine().RunFrames(2);
  }
};

TEST_F(ResizeDuringPlay, TheLevelIsRefittedAfterEveryResizeAndAfterARestart) {
  HomeView* home = manager->GetOpenWindow<HomeView>();
  ASSERT_NE(home, nullptr);
  Tap(home->node()->Find("Panel/btn_start"), "start");
  ASSERT_GE(FramesUntil([&] { return manager->GetOpenWindow<LevelUIView>() && LevelStage::CurStageInst; }, 120), 0);
  WaitForCurtain();
  ExpectLevelFits("at the start");
  for (const Shape& s : {Shape{"", 450, 1000, 1}, Shape{"", 1280, 720, 1}, Shape{"", 540, 1260, 1},
                         Shape{"", 1000, 700, 1}, Shape{"", 2560, 1440, 2}, Shape{"", 450, 1000, 1}}) {
    Resize(s);
    ExpectLevelFits("after the resize");
    auto* hud = manager->GetOpenWindow<LevelUIView>();
    ASSERT_NE(hud, nullptr);
    WeakRef<LevelStage> before = LevelStage::CurStageInst;
    Tap(hud->node()->Find("sp_top/an_restart/btn_restart"), "restart");
    ASSERT_GE(FramesUntil([&] { return !before && LevelStage::CurStageInst; }, 120), 0) << "the restart never came";
    WaitForCurtain();
    ExpectLevelFits("after the restart");
    engine().RunFrames(200);  // the restart button's lock runs out
  }
}

// Home reads as one picture at every shape: the duck floats on the sea (its
// body across the water line, not above it), the title, the buttons and the
// duck stand together, however tall the screen. A tall phone once left the
// duck on its own ripple in the sky and the title far above the buttons.
TEST_P(WindowShapes, TheHomeDuckFloatsOnTheSeaUnderItsButtons) {
  HomeView* home = manager->GetOpenWindow<HomeView>();
  ASSERT_NE(home, nullptr);
  Rect sea = Px(Part(home, "Water")), body = Px(Part(home, "Panel/mc/SkeletonUtility-Root/root/all/bone/Body"));
  Rect head = Px(Part(home, "Panel/mc/SkeletonUtility-Root/root/all/bone/bone2/bone7/Head"));
  Rect title = Px(Part(home, "Title/Text")), start = Px(Part(home, "Panel/btn_start")),
       level = Px(Part(home, "Panel/btn_level"));
  EXPECT_LT(body.y, sea.yMax()) << "the duck is above the sea " << Describe(body) << " sea " << Describe(sea);
  EXPECT_GT(body.yMax(), sea.yMax()) << "the duck is under the sea";
  EXPECT_GT(body.y + body.height * 0.5f, sea.yMax() - body.height * 0.5f) << "the duck sinks";
  // Title, start, level button and the duck's head follow each other with small gaps.
  EXPECT_LT(title.y - start.yMax(), start.height) << "the title is far above the buttons";
  EXPECT_LT(level.y - head.yMax(), start.height * 1.5f) << "the duck is far below the buttons";
  EXPECT_GE(title.y, start.yMax() - 1) << "the title meets the start button";
}

// The chapter and level lists keep their controls out of a tall phone's top
// inset, but their backdrop reaches the screen's top edge: no pale strip.
// A bubble of the backdrop once sat on the end of the chapter header.
TEST_P(WindowShapes, TheListsBackdropsReachTheTopOfTheScreen) {
  Tap(Part(manager->GetOpenWindow<HomeView>(), "Panel/btn_level"), "level button");
  auto* chapters = manager->GetOpenWindow<ChapterView>();
  ASSERT_NE(chapters, nullptr);
  EXPECT_GE(Px(Part(chapters, "Bg")).yMax(), shape.h - 1) << "chapters";
  Tap(chapters->itemList[0]->node()->Find("Select"), "first chapter");
  auto* list = manager->GetOpenWindow<LevelListView>();
  ASSERT_NE(list, nullptr);
  EXPECT_GE(Px(Part(list, "Bg")).yMax(), shape.h - 1) << "levels";
  // The backdrop's bubbles stay off the header and the top bar.
  for (int i = 0; i < 5; ++i) {
    std::string bubble = "Bg/Bubble" + std::to_string(i);
    ExpectApart(Part(list, bubble), Part(list, "Chapter"), bubble + " / chapter header");
    ExpectApart(Part(list, bubble), Part(list, "Top/StarNum"), bubble + " / star total");
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

// The HUD is laid out for the screen from the first frame it shows, so a
// tap at once lands where the player sees the button. It was fitted only at
// its Start, a frame after it opened: a level started without the curtain
// showed its HUD at the design layout for that frame, and in landscape a tap
// on the hint button missed it.
class HudFirstFrame : public GameOnScreen, public ::testing::WithParamInterface<Shape> {
 protected:
  HudFirstFrame() : GameOnScreen(GetParam()) {}

  Node* HintButton() {
    auto* hud = manager->GetOpenWindow<LevelUIView>();
    return hud ? hud->node()->Find("sp_top/HintBtn") : nullptr;
  }
  /// Taps the hint button where it shows now and sees the hint display come.
  void TapHintAtOnce(const std::string& when) {
    SCOPED_TRACE(when);
    Node* button = HintButton();
    ASSERT_NE(button, nullptr);
    Rect shown = Px(button);
    Tap(button, "hint");
    Node* later = HintButton();
    if (later == button) {
      EXPECT_EQ(Describe(Px(button)), Describe(shown)) << "the hint button moved after it showed";
    }
    EXPECT_GE(FramesUntil([&] { return manager->GetOpenWindow<HintView>() != nullptr; }, 240), 0)
        << "the tap missed the hint button";
  }
};

TEST_P(HudFirstFrame, ATapOnTheHintButtonInTheFirstFrameAfterTheCurtainHitsIt) {
  Tap(manager->GetOpenWindow<HomeView>()->node()->Find("Panel/btn_start"), "start");
  ASSERT_GE(FramesUntil([&] { return manager->GetOpenWindow<LevelUIView>() && LevelStage::CurStageInst; }, 120), 0);
  WaitForCurtain();
  TapHintAtOnce("after the curtain");
}

TEST_P(HudFirstFrame, AHudOpenedWithoutACurtainIsTappableBeforeItsFirstFrame) {
  manager->CloseAllWindow();
  GameScene::scene->PlayLevel(*UserModel::Inst().GetLevelData("1001"), StartType::LevelList);
  ASSERT_FALSE(manager->transitionImage->node()->ActiveInHierarchy());
  TapHintAtOnce("opened without a curtain");
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudFirstFrame,
                         ::testing::Values(Shape{"Landscape16x9", 1280, 720, 1}, Shape{"Portrait9x20", 450, 1000, 1}),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace bt::test
