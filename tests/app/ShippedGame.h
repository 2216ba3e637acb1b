// The shipped game as a test starts it on one screen shape: its components,
// kinds, windows and level pack on a fresh profile, the game scene loaded,
// and the advertising manager's banner up, as at start-up.
#pragma once

#include <functional>
#include <memory>

#include "ads/ADSManager.h"
#include "ads/AdsCommon.h"
#include "app/game/GameSetup.h"
#include "app/windows/GameWindows.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"
#include "level/LevelStage.h"
#include "mechanisms/LevelObjectPicker.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/NimbusUtils.h"
#include "profile/UserModel.h"
#include "scene/GameScene.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/TestEngine.h"
#include "windows/UIManager.h"

namespace bt::test {

class ShippedGameTest : public EngineTest {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    EngineTest::SetUp();
  }
  /// The shipped game gone, and with it everything it registered: its
  /// windows first, then the level, one frame to let them go, normal time.
  void TearDown() override {
    if (UIManager* m = UIManager::GetInst(true)) m->CloseAllWindow();
    LevelStage::DestroyWorld(false);
    engine().RunFrames(1);
    Time::setTimeScale(1);
    EngineTest::TearDown();
    UserModel::DestroyInst();
    Store::Close();
    Screen::SetSize(768, 1024);
    ResetGameGlobals();
  }

  /// `history` runs once the level data is loaded and before the scene: the
  /// player's past, when the test needs one.
  void StartShippedGame(int width, int height, const std::function<void()>& history = {}) {
    Screen::SetSize(width, height);
    ASSERT_TRUE(Store::Open(TempDir() / "profile.db").ok());
    UserModel::DestroyInst();
    // A host of this test's own: its banner state must not come from the last one.
    NimbusUtils::SetHost(std::make_unique<DesktopHost>());
    RegisterGameComponents();
    RegisterGameKinds();
    InstallLevelObjectPicker();
    RegisterGameWindows();
    ASSERT_TRUE(UserModel::Inst().LoadLevelData());
    if (history) history();
    RegisterGameScene();
    engine().LoadScene("GameScene");
    engine().RunFrames(1);
    Node* ads = Node::Create("Ads");
    ads->AddComponent<ADSManager>();
    engine().RunFrames(3);
    ASSERT_GT(AdsCommon::GetAdsRealSize().y, 0) << "the banner must be up for the windows to keep clear of it";
  }
};

}  // namespace bt::test
