// What the player sees first, with every window of the game registered: the
// home window, the last level with its HUD (--play), or nothing while a level
// run builds its own level. The choice is the game scene's own: registering
// the windows in any order must not change it.
#include <gtest/gtest.h>

#include "app/game/GameSetup.h"
#include "app/windows/GameWindows.h"
#include "engine/core/Screen.h"
#include "engine/store/Store.h"
#include "hud/LevelUIView.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "profile/UserModel.h"
#include "scene/GameScene.h"
#include "screens/HomeView.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/TestEngine.h"
#include "windows/UIManager.h"

namespace bt::test {
namespace {

class FirstScreenTest : public EngineTest {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    EngineTest::SetUp();
    Screen::SetSize(768, 1024);
    ASSERT_TRUE(Store::Open(TempDir() / "profile.db").ok());
  }
  void TearDown() override {
    LevelStage::DestroyWorld(false);
    EngineTest::TearDown();
    UserModel::DestroyInst();
    Store::Close();
    ResetGameGlobals();
  }
};

TEST_F(FirstScreenTest, TheSceneShowsWhatItWasRegisteredWith) {
  struct Case {
    const char* name;
    FirstScreen first;
    bool home, level;
  };
  for (const Case& c :
       {Case{"home", FirstScreen::Home, true, false}, Case{"last level", FirstScreen::LastLevel, false, true},
        Case{"nothing", FirstScreen::Nothing, false, false}}) {
    SCOPED_TRACE(c.name);
    RegisterGameComponents();
    RegisterGameKinds();
    RegisterGameScene(c.first);
    RegisterGameWindows();  // after the scene: the order of registration does not matter
    ASSERT_TRUE(UserModel::Inst().LoadLevelData());
    UserModel::Inst().SetLatelyLevel("1002");
    engine().LoadScene("GameScene");
    engine().RunFrames(3);
    UIManager* manager = UIManager::GetInst(true);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetOpenWindow<HomeView>() != nullptr, c.home);
    EXPECT_EQ(manager->GetOpenWindow<LevelUIView>() != nullptr, c.level);
    EXPECT_EQ(LevelStage::CurStageInst != nullptr, c.level);
    if (c.level) {
      EXPECT_EQ(LevelStage::CurStageInst->curlevelData()->key, "1002") << "the level played last";
    }
    manager->CloseAllWindow();
    LevelStage::DestroyWorld(false);
    engine().RunFrames(1);
  }
}

}  // namespace
}  // namespace bt::test
