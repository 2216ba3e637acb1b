// The tip dialog and the quick messages, as a player sees them.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "mechanisms/hints/HinttipsView.h"
#include "mechanisms/hints/QuickHint.h"
#include "mechanisms/hints/QuickHintItem.h"
#include "tests/mechanisms/HintFixture.h"

namespace bt::test {
namespace {

using HinttipsViewTest = HintStageTest;

// The type of the argument picks the page: an int32_t fills the chapter page with the star count,
// a std::string fills the plain content page, and no argument leaves the text node hidden. All
// three windows are open at once before any of them is closed.
TEST_F(HinttipsViewTest, ShowsAStarCountATextOrNothingAndOkCloses) {
  auto* chapter = UIManager::OpenWindow<HinttipsView>(int32_t{12});
  ASSERT_NE(chapter, nullptr);
  EXPECT_FALSE(chapter->content->ActiveSelf());
  EXPECT_TRUE(chapter->contentChapter->ActiveSelf());
  EXPECT_EQ(chapter->Find<ui::Text>("ChapterContent/Star/StarNUm")->text, "12");
  EXPECT_EQ(chapter->Find<ui::Text>("ChapterContent/@UnlockChapter_1")->text, "您应该收集");

  auto* notice = UIManager::OpenWindow<HinttipsView>(std::string("互联网连接丢失，请检查并重试."));
  EXPECT_TRUE(notice->content->ActiveSelf());
  EXPECT_FALSE(notice->contentChapter->ActiveSelf());
  EXPECT_EQ(notice->text->text, "互联网连接丢失，请检查并重试.");

  auto* empty = UIManager::OpenWindow<HinttipsView>();
  EXPECT_FALSE(empty->text->node()->ActiveSelf());

  engine().Frame();
  // OK destroys the window, so only a weak handle may be asked afterwards.
  for (HinttipsView* v : {empty, notice, chapter}) {
    // The weak handle is taken before the tap, because the raw pointer v dangles once the button
    // has destroyed its window. The list runs newest first, the reverse of the opening order, so
    // each tap is aimed at the window opened last among those still there.
    WeakRef<HinttipsView> window(v);
    TapScreen(ScreenCentre(v->node()->Find("Btn_ok")));
    EXPECT_FALSE(window) << "OK closes and destroys the tip dialog";
  }
  EXPECT_EQ(UIManager::GetInst(false)->GetOpenWindow<HinttipsView>(), nullptr);
}

class QuickHintTest : public HintStageTest {
 protected:
  // QuickHint::slef is static, so a window left open here would still be reachable from the next
  // test. It has to go before the base teardown, while the engine that owns its node is still up.
  void TearDown() override {
    if (QuickHint::slef) Engine::DestroyImmediate(QuickHint::slef->node());
    HintStageTest::TearDown();
  }
  // The value is relative to the item's anchors, so tests compare two items, or one item at two
  // moments, rather than expect an absolute height.
  static float Y(QuickHintItem* item) { return item->go->GetComponent<ui::RectTransform>()->anchoredPosition.y; }
};

TEST_F(QuickHintTest, InstOpensOneWindowForTheRun) {
  QuickHint* a = QuickHint::Inst();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(QuickHint::Inst(), a);
  QuickHint::SetVisible(false);
  EXPECT_FALSE(a->node()->ActiveSelf());
  QuickHint::SetVisible(true);
  // Destroying the node directly, without going through the window's own calls, must still clear
  // slef; otherwise the next Inst() would hand out a dead pointer instead of opening a new window.
  Engine::DestroyImmediate(a->node());
  EXPECT_EQ(QuickHint::slef, nullptr);
  EXPECT_NE(QuickHint::Inst(), nullptr) << "opened again on demand";
}

TEST_F(QuickHintTest, TheSameTextRestartsTheNewestMessage) {
  QuickHint* q = QuickHint::Inst();
  QuickHintItem* first = q->AddContent("已保存", QuickHint::PosOffset::Top);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Text(), "已保存");
  RunSeconds(1.2f);
  EXPECT_EQ(q->AddContent("已保存", QuickHint::PosOffset::Top), first);
  EXPECT_EQ(first->hasGoneS, 0);
  EXPECT_EQ(q->cccontentTransform->ChildCount(), 2u) << "the Board and one message";
  // By now 2.4 s have passed since the first AddContent but only 1.2 s since the repeat, so the
  // message survives only if the repeat really reset its 1.5 s clock.
  RunSeconds(1.2f);
  EXPECT_FALSE(first->IsDestroy) << "its 1.5 s began again";
  EXPECT_EQ(first->Alpha(), 1);
}

TEST_F(QuickHintTest, ANewMessagePushesTheStackUpByTheOverlap) {
  QuickHint* q = QuickHint::Inst();
  QuickHintItem* a = q->AddContent("one", QuickHint::PosOffset::Middel);
  engine().Frame();
  QuickHintItem* b = q->AddContent("two", QuickHint::PosOffset::Middel);
  engine().Frame();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(b->last, a);
  EXPECT_FLOAT_EQ(Y(a) - Y(b), b->height) << "exactly one message height apart";
  QuickHintItem* c = q->AddContent("three", QuickHint::PosOffset::Middel);
  engine().Frame();
  EXPECT_FLOAT_EQ(Y(b) - Y(c), c->height);
  // With h as one message height, c sits at 0, b at h and a at 2h. Adding c overlaps only b
  // directly, so a reaches 2h only when the push is handed on through the last links.
  EXPECT_FLOAT_EQ(Y(a) - Y(c), 2 * c->height) << "the push runs up the whole stack";
  auto* col = q->cccontentTransform->GetComponent<ui::RectTransform>();
  EXPECT_EQ(col->anchorMin, (Vec2{0, 0.5f}));
  EXPECT_EQ(col->anchoredPosition, (Vec2{0, 20}));
}

TEST_F(QuickHintTest, AMessageFadesOutAfterItsStillTime) {
  QuickHint* q = QuickHint::Inst();
  // Held weakly because the item destroys itself at the end of its fade, and the test has to ask
  // about it afterwards.
  WeakRef<QuickHintItem> item(q->AddContent("bye", QuickHint::PosOffset::Top));
  RunSeconds(QuickHintItem::waitS);
  ASSERT_TRUE(item);
  float y0 = Y(item.Get());
  // A fade of 20 frames loses 0.05 alpha a frame, so 10 frames leave about 0.5; the tolerance of
  // 0.051 lets the count be off by one frame. The 11 frames run later bring the total to 21, one
  // past the end.
  engine().RunFrames(10);
  ASSERT_TRUE(item);
  EXPECT_NEAR(item->Alpha(), 0.5f, 0.051f);
  EXPECT_GT(Y(item.Get()), y0);
  engine().RunFrames(11);
  EXPECT_FALSE(item) << "gone 20 frames into its fade";
  // The link to the newest message must be cleared along with it, since the same text is added
  // next and would otherwise be matched against a destroyed item.
  EXPECT_EQ(q->last, nullptr);
  EXPECT_NE(q->AddContent("bye", QuickHint::PosOffset::Top), nullptr) << "a new one after the old has gone";
}

// Create needs both a template and a parent. Each call leaves out just one of them, so both checks
// are exercised, and the result is null rather than a half-built message.
TEST_F(QuickHintTest, NoTemplateNoMessage) {
  EXPECT_EQ(QuickHintItem::Create(nullptr, QuickHint::Inst()->cccontentTransform, nullptr, "x"), nullptr);
  EXPECT_EQ(QuickHintItem::Create(QuickHint::Inst()->ccBoard, nullptr, nullptr, "x"), nullptr);
}

}  // namespace
}  // namespace bt::test
