// The result, offer and selection windows as a player meets them: the level
// flow of tests/hud (fresh profile, a pack of twenty levels, the game scene,
// the HUD) plus every window of the result and selection screens, and a
// rewarded-video host whose videos end when the test says so.
#pragma once

#include <memory>

#include "ads/ADSManager.h"
#include "ads/CorvidSdk.h"
#include "engine/render/Texture.h"
#include "screens/HomeComponents.h"
#include "screens/HomeView.h"
#include "screens/LevelScreensComponents.h"
#include "tests/hud/LevelFlowFixture.h"

namespace bt::test {

/// Keeps the callback of the last video asked for; Finish(state) ends it.
class ScriptedVideoHost : public Corvid::CorvidHost {
 public:
  int shown = 0;
  void CallStatic(const std::string& method, std::shared_ptr<Corvid::NativeCallback> proxy) override {
    if (method != "showVideo") return;
    ++shown;
    pending_ = std::move(proxy);
  }
  void Finish(AdState state) {
    if (pending_) pending_->onResult(static_cast<int>(state));
  }

 private:
  std::shared_ptr<Corvid::NativeCallback> pending_;
};

class LevelScreensTest : public LevelFlowTest {
 protected:
  void SetUp() override {
    LevelFlowTest::SetUp();
    RegisterHomeComponents();  // the way home from every window around a level
    RegisterLevelScreensComponents();
    auto host = std::make_unique<ScriptedVideoHost>();
    video = host.get();
    Corvid::Sdk::SetHost(std::move(host));
    ADSManager::ResetState();
  }
  void TearDown() override {
    LevelFlowTest::TearDown();
    Corvid::Sdk::SetHost(std::make_unique<Corvid::DesktopCorvidHost>());
    ADSManager::ResetState();
    Texture::ClearCache();
  }

  /// Wins the level being played as the tub does, then waits out the 2 s to its window.
  void Win() {
    ASSERT_NE(Stage(), nullptr);
    Stage()->SetGameState(GameState::Success);
    Seconds(2.05f);
  }
  /// Plays a level and wins it with the stars given (the gauge's count at the win).
  void PlayAndWin(const std::string& key, int stars) {
    Play(key);
    Level(key).starNum = stars;
    Win();
  }

  ScriptedVideoHost* video = nullptr;
};

}  // namespace bt::test
