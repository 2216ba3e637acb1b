// The level list of a chapter as the player meets it: locks and best grades
// from the profile, a locked tile's notice, an open tile starting its level.
#include <gtest/gtest.h>

#include "content/ChapterTemplate.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "mechanisms/hints/HinttipsView.h"
#include "screens/LevelItemView.h"
#include "screens/LevelListView.h"
#include "tests/screens/LevelScreensFixture.h"

namespace bt::test {
namespace {

// Opens a chapter's list over a fresh profile and reads its tiles by level key, so the checks do
// not depend on the order of the views in itemList.
class LevelListTest : public LevelScreensTest {
 protected:
  LevelListView* Open(const char* chapter) {
    auto* v = UIManager::OpenWindow<LevelListView>(ChapterTemplate::Tem(chapter));
    Frames(2);
    return v;
  }
  /// The tile showing a level, by key.
  static LevelItemView* Tile(LevelListView* v, const std::string& key) {
    // A tile may have no data bound, so curData is checked first. The result is null when no tile
    // shows the key.
    for (LevelItemView* t : v->itemList)
      if (t->curData && t->curData->key == key) return t;
    return nullptr;
  }
  static std::vector<bool> StarsOf(LevelItemView* t) {
    std::vector<bool> lit;
    // ActiveInHierarchy also counts the parents, so a star under a hidden parent reads as unlit.
    for (Node* s : t->stars) lit.push_back(s->ActiveInHierarchy());
    return lit;
  }
};

TEST_F(LevelListTest, AFreshChapterOpensOnlyItsFirstLevel) {
  LevelListView* v = Open("1001");
  ASSERT_EQ(v->datas.size(), 10u);
  EXPECT_EQ(TextOf(v, "Chapter/tx_chapter"), "章节 1");
  // Ten levels with three stars each give the 30.
  EXPECT_EQ(TextOf(v, "Chapter/tx_star"), "0/30");
  LevelItemView* first = Tile(v, "1001");
  LevelItemView* second = Tile(v, "1002");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Utils::Find<ui::Text>(first->node(), "tx_level")->text, "关卡 1");
  EXPECT_FALSE(first->lockTrans->ActiveSelf());
  EXPECT_TRUE(second->lockTrans->ActiveSelf());
  EXPECT_EQ(second->bgSprite->color, Utils::UIGrayColor);
  EXPECT_EQ(StarsOf(second), (std::vector<bool>{false, false, false}));

  Tap(ScreenCentre(second->btn->node()));
  HinttipsView* tip = Window<HinttipsView>();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(TextOf(tip, "Content/Text"), "通过上一关解锁!");
  EXPECT_EQ(Stage(), nullptr);
}

TEST_F(LevelListTest, GradesShowAsStarsAndOpenTheNextLevel) {
  // Grade 2 lights the first two of three stars. Passing 1001 unlocks only the next level, so 1002
  // is open but still without stars and 1003 stays locked.
  User().SavePassLevel("1001", 2);
  LevelListView* v = Open("1001");
  EXPECT_EQ(StarsOf(Tile(v, "1001")), (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(Tile(v, "1002")->lockTrans->ActiveSelf());
  EXPECT_EQ(StarsOf(Tile(v, "1002")), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(Tile(v, "1003")->lockTrans->ActiveSelf());
  EXPECT_EQ(TextOf(v, "Chapter/tx_star"), "2/30");
  // The chapter counts 2 of 10 × 3 = 30, while the top counter spans the whole pack of twenty
  // levels, 20 × 3 = 60.
  EXPECT_EQ(TextOf(v, "Top/StarNum/Text"), "2/60");
}

TEST_F(LevelListTest, TappingAnOpenLevelPlaysItBehindTheCurtain) {
  // With 1001 passed, both 1001 and 1002 are open, so the second tap below lands on a tile that
  // could start a level of its own.
  User().SavePassLevel("1001", 1);
  LevelListView* v = Open("1001");
  Tap(ScreenCentre(Tile(v, "1002")->btn->node()));
  Tap(ScreenCentre(Tile(v, "1001")->btn->node()));  // a second tap while the curtain falls
  Seconds(1);
  EXPECT_EQ(Window<LevelListView>(), nullptr);
  ASSERT_NE(Stage(), nullptr);
  EXPECT_EQ(Stage()->curlevelData()->key, "1002");
  ASSERT_NE(Hud(), nullptr);
  EXPECT_EQ(Hud()->mData->key, "1002");
  auto starts = Events("levelStart");
  // A single event shows that the second tap started nothing, not even a level that was replaced
  // at once.
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(std::get<int>(starts[0].values[0]), 2);
}

}  // namespace
}  // namespace bt::test
