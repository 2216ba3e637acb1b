// Opening, finding and closing windows the way the game's screens do.
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "tests/screens/ScreensFixture.h"

namespace bt::test {
namespace {

// The marker text turns a label that is not found into a readable mismatch instead of a null
// dereference.
std::string TextAt(BaseView* v, const char* path) {
  auto* t = v->Find<ui::Text>(path);
  return t ? t->text : "<missing>";
}

TEST_F(ScreensTest, OpeningFillsAtTextsBeforeInitAndInitFormatsThem) {
  LogCapture log;
  // Three kinds of argument are passed on purpose: an int, a std::string and a string literal. The
  // literal is read back as a std::string below.
  auto* view = UIManager::OpenWindow<LevelLabelView>(7, std::string("second"), "third");
  ASSERT_NE(view, nullptr);
  // The row text reached the label before Init, unformatted.
  EXPECT_EQ(view->textAtInit, "关卡 {0}");
  // Init put the 7 into this label only. The hidden label with the same key keeps its {0}, because
  // filling from the table and formatting are separate steps.
  EXPECT_EQ(TextAt(view, "Top/@level"), "关卡 7");
  // Inactive labels are filled too; a key with no row keeps what the template says and is logged.
  EXPECT_EQ(TextAt(view, "Hidden/@level"), "关卡 {0}");
  EXPECT_EQ(TextAt(view, "Top/@no_such_key"), "as authored");
  EXPECT_TRUE(log.Contains("语言配置表不包含key:@no_such_key"));
  // The arguments arrive by position with their types.
  ASSERT_EQ(view->received.size(), 3u);
  EXPECT_EQ(view->received.GetOr<std::string>(1, ""), "second");
  EXPECT_EQ(view->received.GetOr<std::string>(2, ""), "third");
  // Types must match exactly: the int 7 is not converted to float, and asking for one gives null.
  EXPECT_EQ(view->received.Get<float>(0), nullptr);
  // The window lives under the window layer and is registered.
  EXPECT_EQ(view->node()->Parent(), Manager().windowRoot);
  EXPECT_EQ(Manager().GetOpenWindow<LevelLabelView>(), view);
}

// With two windows of the same class open, both the lookup and the close act on the older one.
// After that close the same lookup finds the second window.
TEST_F(ScreensTest, LookupsMatchTheExactClassAndCloseTheFirstOpened) {
  UIManager& m = Manager();
  // Nothing open: null and false, and nothing changes.
  EXPECT_EQ(m.GetOpenWindow<LevelLabelView>(), nullptr);
  EXPECT_FALSE(m.CloseOpenedWindow<LevelLabelView>());
  EXPECT_TRUE(m.viewList.empty());

  auto* other = UIManager::OpenWindow<OtherView>();
  auto* first = UIManager::OpenWindow<LevelLabelView>();
  auto* second = UIManager::OpenWindow<LevelLabelView>();
  ASSERT_TRUE(other && first && second);
  EXPECT_NE(first, second);  // opening never reuses a window
  EXPECT_EQ(m.viewList.size(), 3u);
  EXPECT_EQ(m.GetOpenWindow<OtherView>(), other);
  EXPECT_EQ(m.GetOpenWindow<BaseView>(), nullptr);  // no window is exactly a BaseView

  EXPECT_TRUE(m.CloseOpenedWindow<LevelLabelView>());
  EXPECT_EQ(m.GetOpenWindow<LevelLabelView>(), second);
  EXPECT_EQ(m.viewList.size(), 2u);
  // Closing takes the window off the list at once, but its node is counted only after a frame has
  // carried out the destruction.
  engine().RunFrames(1);
  EXPECT_EQ(Manager().windowRoot->ChildCount(), 1u + 2u);  // "fang" and the two left
}

TEST_F(ScreensTest, CloseRunsTheCallbackWhileStillListedThenDestroys) {
  UIManager& m = Manager();
  auto* view = UIManager::OpenWindow<LevelLabelView>();
  // A weak reference turns null once the node is destroyed, so it can be checked safely after the
  // close, when a plain pointer would dangle.
  WeakRef<Node> node = view->node();
  int calls = 0;
  bool listedDuringCallback = false;
  // The callback runs inside Close, before the window leaves the list, so code in it can still
  // find the window through the manager.
  view->CloseCallBack = [&] {
    ++calls;
    listedDuringCallback = m.GetOpenWindow<LevelLabelView>() == view;
  };
  view->Close();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(listedDuringCallback);
  EXPECT_EQ(m.GetOpenWindow<LevelLabelView>(), nullptr);
  engine().RunFrames(1);
  EXPECT_FALSE(node);
}

TEST_F(ScreensTest, DelayCloseLeavesTheListAtOnceAndTheScreenLater) {
  UIManager& m = Manager();
  auto* view = UIManager::OpenWindow<LevelLabelView>();
  WeakRef<Node> node = view->node();
  // The wait is 30 frames at 60 per second. The node is checked after 24 frames, when it must
  // still exist, and after 36, when it must be gone, which leaves 6 frames of slack on either
  // side.
  view->DelayClose(0.5f);
  EXPECT_EQ(m.GetOpenWindow<LevelLabelView>(), nullptr);
  engine().RunFrames(24);  // 0.4 s
  EXPECT_TRUE(node);
  engine().RunFrames(12);
  EXPECT_FALSE(node);
}

// The order is that of opening, reversed across classes: the windows are not grouped by type, and
// each one's callback still runs.
TEST_F(ScreensTest, CloseAllClosesFromTheLastOpenedToTheFirst) {
  std::vector<std::string> order;
  auto* a = UIManager::OpenWindow<LevelLabelView>();
  auto* b = UIManager::OpenWindow<OtherView>();
  auto* c = UIManager::OpenWindow<LevelLabelView>();
  a->CloseCallBack = [&] { order.push_back("a"); };
  b->CloseCallBack = [&] { order.push_back("b"); };
  c->CloseCallBack = [&] { order.push_back("c"); };
  Manager().CloseAllWindow();
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_TRUE(Manager().viewList.empty());
}

TEST_F(ScreensTest, FangShowsForWindowsWithTheirOwnCanvasOnly) {
  Node* fang = Manager().windowRoot->FindChild("fang");
  ASSERT_NE(fang, nullptr);
  UIManager::OpenWindow<CanvasView>();
  engine().RunFrames(1);
  EXPECT_TRUE(fang->ActiveSelf());
  UIManager::OpenWindow<LevelLabelView>();
  // CanvasView is still open at this point, so having such a window somewhere in the list is not
  // enough: the later window without a canvas hides "fang".
  engine().RunFrames(1);
  EXPECT_FALSE(fang->ActiveSelf());
}

TEST_F(ScreensTest, AWindowWithoutTemplateOrClassIsRefusedWithAMessage) {
  LogCapture log;
  // No template "UI/Prefab/BaseView" exists.
  EXPECT_EQ(UIManager::OpenWindow<BaseView>(), nullptr);
  EXPECT_TRUE(log.Contains("OpenWindow BaseView"));
  EXPECT_TRUE(Manager().viewList.empty());
  // A refused window must leave nothing behind, neither a list entry nor a half-built node under
  // the window layer.
  EXPECT_EQ(Manager().windowRoot->ChildCount(), 1u);  // only "fang"
}

TEST_F(ScreensTest, TheUiRootIsMadeOnceKeptAcrossScenesAndAskingDuringShutdownMakesNone) {
  // This has to come before anything builds the manager: with true GetInst only returns an
  // existing one, with false it creates one when needed.
  EXPECT_EQ(UIManager::GetInst(true), nullptr);
  UIManager* m = UIManager::GetInst(false);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(UIManager::GetInst(false), m);
  ASSERT_NE(m->m_UICamera, nullptr);
  ASSERT_NE(m->MainCnvas, nullptr);
  ASSERT_NE(m->TouchEvent, nullptr);
  ASSERT_NE(m->transitionImage, nullptr);
  EXPECT_FALSE(m->transitionImage->node()->ActiveSelf());
  EXPECT_FALSE(m->TouchEvent->node()->ActiveSelf());
  engine().RegisterScene("Other", [] {});
  engine().LoadScene("Other");
  engine().RunFrames(1);
  // Now that a manager exists, asking with true returns it, and the same pointer shows it was not
  // rebuilt by the scene change.
  EXPECT_EQ(UIManager::GetInst(true), m);
  ASSERT_NE(UIManager::UIGrayMat(), nullptr);
  EXPECT_NEAR(UIManager::UIGrayMat()->color.r, 0.49803922f, 1e-6f);
}

}  // namespace
}  // namespace bt::test
