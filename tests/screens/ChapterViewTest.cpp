// The chapter window as the player meets it: cards with level ranges, stars
// and locks from the profile; a tap opens a chapter or tells what it costs.
#include <gtest/gtest.h>

#include "content/ChapterTemplate.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "mechanisms/hints/HinttipsView.h"
#include "screens/ChapterItemView.h"
#include "screens/ChapterView.h"
#include "screens/LevelItemView.h"
#include "screens/LevelListView.h"
#include "tests/screens/LevelScreensFixture.h"

namespace bt::test {
namespace {

// Reads the cards through their node paths, as laid out in the window, and drives them with taps
// at screen positions.
class ChapterTest : public LevelScreensTest {
 protected:
  ChapterView* Open() {
    auto* v = UIManager::OpenWindow<ChapterView>();
    Frames(2);
    return v;
  }
  static Node* Card(ChapterView* v, int i) { return v->itemList.at(i)->node(); }
  static std::string CardText(ChapterView* v, int i, const char* path) {
    auto* t = Utils::Find<ui::Text>(Card(v, i), path);
    return t ? t->text : "<none>";
  }
  static bool Locked(ChapterView* v, int i) { return Card(v, i)->Find("NoGarde")->ActiveSelf(); }
};

TEST_F(ChapterTest, AFreshProfileHasTheFirstChapterOpenAndTheSecondLocked) {
  ChapterView* v = Open();
  ASSERT_EQ(v->itemList.size(), 2u);
  // Ten levels of three stars make 30 for each chapter, and the two chapters together 60.
  EXPECT_EQ(TextOf(v, "Top/StarNum/Text"), "0/60");
  EXPECT_EQ(CardText(v, 0, "NameDi/chapterName"), "章节 1");
  EXPECT_EQ(CardText(v, 0, "NameDi/level"), "1 - 10");
  EXPECT_EQ(CardText(v, 1, "NameDi/level"), "11 - 20");
  EXPECT_EQ(CardText(v, 0, "StarNum/Text"), "0/30");
  EXPECT_EQ(CardText(v, 1, "StarNum/Text"), "0/30");
  EXPECT_FALSE(Locked(v, 0));
  EXPECT_TRUE(Locked(v, 1));
  EXPECT_EQ(v->itemList[1]->bgSprite->color, Utils::UIGrayColor);
  EXPECT_EQ(v->itemList[0]->bgSprite->color, Color::White());
  // A missing thumbnail shows the placeholder card, never an empty frame.
  EXPECT_NE(v->itemList[0]->rawImage->texture, nullptr);

  // Tapping the locked card must bring up the hint with the 20 stars it asks for, and must not
  // open the level list.
  Tap(ScreenCentre(Card(v, 1)->Find("Select")));
  HinttipsView* tip = Window<HinttipsView>();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(TextOf(tip, "ChapterContent/Star/StarNUm"), "20");
  EXPECT_EQ(Window<LevelListView>(), nullptr);
}

TEST_F(ChapterTest, TwentyStarsOpenTheSecondChapterAndItsFirstLevelPlays) {
  // Seven levels at three stars is the fewest that reaches 20: six would give only 18. Levels 1008
  // to 1010 stay unpassed, so the second chapter can open on stars alone.
  for (int i = 0; i < 7; ++i) User().SavePassLevel(std::to_string(1001 + i), 3);  // 21 stars, 1010 unpassed
  ChapterView* v = Open();
  EXPECT_FALSE(Locked(v, 1));
  EXPECT_EQ(CardText(v, 0, "StarNum/Text"), "21/30");
  Tap(ScreenCentre(Card(v, 1)->Find("Select")));
  Frames(1);
  EXPECT_EQ(Window<ChapterView>(), nullptr);
  LevelListView* list = Window<LevelListView>();
  ASSERT_NE(list, nullptr);
  // This is the key of the chapter, not of level 1002; the levels in its list start at 1011.
  EXPECT_EQ(list->chapter->key, "1002");
  EXPECT_FALSE(list->itemList.at(0)->lockTrans->ActiveSelf()) << "1011 opens its chapter, locked or not before it";
  // The exception holds for the chapter's first level only: 1012 stays locked while 1011 is
  // unpassed.
  EXPECT_TRUE(list->itemList.at(1)->lockTrans->ActiveSelf());
}

TEST_F(ChapterTest, BackButtonsLeadFromTheListToTheChaptersAndHome) {
  ChapterView* v = Open();
  Tap(ScreenCentre(Card(v, 0)->Find("Select")));
  ASSERT_NE(Window<LevelListView>(), nullptr);
  TapPath(Window<LevelListView>(), "Top/btn_back");
  // Opening the list closed the first chapter window, so v is stale here and the window has to be
  // looked up again.
  ChapterView* again = Window<ChapterView>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Window<LevelListView>(), nullptr);
  TapPath(again, "Top/btn_back");
  EXPECT_NE(Window<HomeView>(), nullptr);
  EXPECT_EQ(Window<ChapterView>(), nullptr);
}

}  // namespace
}  // namespace bt::test
