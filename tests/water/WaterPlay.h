// A headless game scene for playing small levels the way a player does:
// press on the screen, hold for some frames, release. The home window is a
// stand-in that opens nothing, so each test builds the level it needs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/store/Store.h"
#include "engine/ui/UiComponents.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "level/SceneSetting.h"
#include "level/factory/KindRegistration.h"
#include "level/objects/LevelComponents.h"
#include "profile/UserModel.h"
#include "scene/GameScene.h"
#include "scene/PBase.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/LevelText.h"
#include "tests/support/TestEngine.h"
#include "water/ParticleGenerator.h"
#include "water/WaterComponents.h"
#include "windows/ScreensCoreComponents.h"
#include "windows/UIManager.h"

namespace bt::test {

/// One object record of a level document.
inline std::string Rec(const std::string& type, float px, float py, float sx = 1, float sy = 1, float r = 0,
                       const std::string& prefab = "") {
  return Record(type, sx, sy, r, px, py, "", prefab);
}
inline std::string Doc(const std::vector<std::string>& records) {
  std::string joined;
  for (size_t i = 0; i < records.size(); ++i) joined += (i ? "," : "") + records[i];
  return Document(joined);
}

class PlayTest : public EngineTest {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    EngineTest::SetUp();
    ASSERT_TRUE(Store::Open(TempDir() / "profile.db").ok());
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    ui::RegisterUiComponents();
    RegisterScreensCoreComponents();
    RegisterLevelComponents();
    RegisterWaterComponents();
    RegisterWaterSeams();
    kinds::Register_Duck();
    kinds::Register_Bathtub();
    SceneSetting::Reload();
    PBase::ResetCorners();
    RegisterGameScene(FirstScreen::Nothing);
    engine().LoadScene("GameScene");
    engine().RunFrames(1);
  }
  void TearDown() override {
    LevelStage::DestroyWorld(false);
    Time::setTimeScale(1);
    EngineTest::TearDown();
    UserModel::DestroyInst();
    Store::Close();
    SceneSetting::Reload();
    ResetGameGlobals();
  }

  /// Builds a play stage for the document, as a start button does.
  LevelStage* Play(const std::string& json) {
    data_ = std::make_unique<LevelData>("1001", 0);
    data_->LevelJson = json;
    GameScene::scene->PlayLevel(*data_, StartType::Home);
    return LevelStage::CurStageInst;
  }
  LevelData& Data() { return *data_; }

  static Vec2 ScreenOf(Vec2 world) {
    Vec3 s = Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  void Press(Vec2 world) { Input::Get().Press(ScreenOf(world)); }
  void Drag(Vec2 world) { Input::Get().Move(ScreenOf(world)); }
  void Release() { Input::Get().Release(); }
  void Hold(int frames) { engine().RunFrames(frames); }
  /// Frames for a span of game time at 60 Hz.
  static int Frames(float seconds) { return static_cast<int>(seconds * 60 + 0.5f); }

  static ParticleGenerator& Emitter() { return *ParticleGenerator::Inst; }
  static Node* Find(const std::string& path) { return LevelStage::CurStageInst->GameObjParent->Find(path); }

 private:
  std::unique_ptr<LevelData> data_;
};

}  // namespace bt::test
