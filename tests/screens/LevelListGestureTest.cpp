// The level list under the player's finger and wheel: a drag scrolls the
// tiles and opens nothing, however quick it is (a flick can press and move
// on within one frame); a tap opens the level it went down and came up on;
// the wheel scrolls the list.
#include <gtest/gtest.h>

#include "content/ChapterTemplate.h"
#include "engine/ui/RectTransform.h"
#include "screens/LevelItemView.h"
#include "screens/LevelListView.h"
#include "tests/screens/LevelScreensFixture.h"

namespace bt::test {
namespace {

class LevelListGesture : public LevelScreensTest {
 protected:
  void SetUp() override {
    LevelScreensTest::SetUp();
    if (HasFatalFailure()) return;
    Screen::SetSize(450, 1000);  // a tall phone: the chapter's ten tiles do not fit at once
    for (int key = 1001; key <= 1010; ++key) User().SavePassLevel(std::to_string(key), 1);
    list = UIManager::OpenWindow<LevelListView>(ChapterTemplate::Tem("1001"));
    Frames(30);
    ASSERT_NE(list, nullptr);
  }
  Node* TileButton(const std::string& key) {
    for (LevelItemView* t : list->itemList)
      if (t->curData && t->curData->key == key) return t->btn->node();
    ADD_FAILURE() << "no tile shows " << key;
    return list->node();
  }
  float ContentY() {
    return list->node()
        ->Find("Panel/Scroll View/Viewport/Content")
        ->GetComponent<ui::RectTransform>()
        ->anchoredPosition.y;
  }
  std::string Playing() { return Stage() ? Stage()->curlevelData()->key : ""; }

  LevelListView* list = nullptr;
};

TEST_F(LevelListGesture, ADragFromOneTileToAnotherScrollsAndOpensNothing) {
  struct Case {
    const char* name;
    int steps;  // frames the finger takes from the press to the last move; 0: a flick within the press's frame
  } cases[] = {{"flick", 0}, {"quick", 3}, {"slow", 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vec2 from = ScreenCentre(TileButton("1008")), to = ScreenCentre(TileButton("1002"));
    float before = ContentY();
    Input::Get().Press(from);
    if (c.steps == 0) Input::Get().Move(to);
    for (int i = 1; i <= c.steps; ++i) {
      Frames(1);
      Input::Get().Move(from + (to - from) * (static_cast<float>(i) / c.steps));
    }
    Frames(1);
    Input::Get().Release(to);
    Frames(1);
    float released = ContentY();
    Seconds(1);
    EXPECT_EQ(Playing(), "") << "a drag opened a level";
    EXPECT_NE(Window<LevelListView>(), nullptr);
    // The finger went up the screen and the tiles with it (an elastic list
    // then springs back within its bounds).
    EXPECT_GT(released, before + 50) << "the list did not scroll";
    // The elastic list settles back inside its bounds between cases.
    Seconds(1);
  }
}

TEST_F(LevelListGesture, ATapOpensTheLevelItWentDownOn) {
  Tap(ScreenCentre(TileButton("1002")));
  Seconds(1);
  EXPECT_EQ(Playing(), "1002");
}

TEST_F(LevelListGesture, TheWheelScrollsTheList) {
  Vec2 over = ScreenCentre(TileButton("1005"));
  Input::Get().Move(over);
  float top = ContentY();
  // Towards the player: the list moves on to the later rows.
  Input::Get().Queue({InputEvent::Type::Scroll, over, Key::Unknown, {}, -2});
  Frames(2);
  float down = ContentY();
  EXPECT_GT(down, top + 100);
  Input::Get().Queue({InputEvent::Type::Scroll, over, Key::Unknown, {}, 1});
  Frames(2);
  EXPECT_LT(ContentY(), down - 50) << "and back up";
  Seconds(1);
  EXPECT_EQ(Playing(), "") << "the wheel opens nothing";
}

}  // namespace
}  // namespace bt::test
