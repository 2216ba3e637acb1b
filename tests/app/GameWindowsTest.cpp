// The game as the binary starts it, played through its menus: the home
// window's buttons must lead to the chapter list and to a level with its HUD.
// Both failed silently when the game never registered the windows above the
// game scene (the level ran bare, the level button only logged a warning).
#include <gtest/gtest.h>

#include "app/game/GameSetup.h"
#include "app/windows/GameWindows.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/store/Store.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/LevelUIView.h"
#include "level/LevelStage.h"
#include "profile/UserModel.h"
#include "scene/GameScene.h"
#include "screens/ChapterView.h"
#include "screens/HomeView.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/TestEngine.h"
#include "tests/support/UiTap.h"
#include "windows/UIManager.h"

namespace bt::test {
namespace {

class GameWindows : public EngineTest {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    EngineTest::SetUp();
    Screen::SetSize(768, 1024);
    ASSERT_TRUE(Store::Open(TempDir() / "profile.db").ok());
    RegisterGameComponents();
    RegisterGameKinds();
    RegisterGameWindows();
    ASSERT_TRUE(UserModel::Inst().LoadLevelData());
    RegisterGameScene();
    engine().LoadScene("GameScene");
    engine().RunFrames(3);
    manager = UIManager::GetInst(true);
    ASSERT_NE(manager, nullptr);
    home = manager->GetOpenWindow<HomeView>();
    ASSERT_NE(home, nullptr) << "the game scene opens the home window first";
  }
  void TearDown() override {
    LevelStage::DestroyWorld(false);
    EngineTest::TearDown();
    UserModel::DestroyInst();
    Store::Close();
    ResetGameGlobals();
  }
  void TapNode(const char* path) {
    Node* n = home->node()->Find(path);
    ASSERT_NE(n, nullptr) << path;
    TapAt(engine(), ScreenCentreOf(n));
  }
  UIManager* manager = nullptr;
  HomeView* home = nullptr;
};

TEST_F(GameWindows, StartButtonOpensTheLevelWithItsHud) {
  TapNode("Panel/btn_start");
  engine().RunFrames(60);
  ASSERT_NE(LevelStage::CurStageInst, nullptr);
  EXPECT_NE(manager->GetOpenWindow<LevelUIView>(), nullptr);
  EXPECT_EQ(manager->GetOpenWindow<HomeView>(), nullptr);
}

TEST_F(GameWindows, LevelButtonOpensTheChapterList) {
  TapNode("Panel/btn_level");
  engine().RunFrames(10);
  EXPECT_NE(manager->GetOpenWindow<ChapterView>(), nullptr);
  EXPECT_EQ(manager->GetOpenWindow<HomeView>(), nullptr);
}

TEST_F(GameWindows, HudShowsOneLevelLabelForTwoDigitLevels) {
  LevelData* data = UserModel::Inst().GetLevelData("1013");
  ASSERT_NE(data, nullptr);
  GameScene::scene->PlayLevel(*data, StartType::LevelList);
  engine().RunFrames(3);
  LevelUIView* hud = manager->GetOpenWindow<LevelUIView>();
  ASSERT_NE(hud, nullptr);
  auto* label = hud->Find<ui::Text>("sp_top/tx_level");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "关卡 13");
  // Any other label in the top bar that names a level must name this one.
  for (auto* t : hud->node()->GetComponentsInChildren<ui::Text>()) {
    if (t != label && t->text.find("关卡") != std::string::npos) {
      EXPECT_EQ(t->text, label->text) << "a stale level label at " << t->node()->name;
    }
  }
}

}  // namespace
}  // namespace bt::test
