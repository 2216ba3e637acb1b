// The game scene as a player meets it between levels: a fresh profile in a
// store of its own, a level pack of twenty small levels (keys 1001-1020, the
// content table's rows), the window manager with the real window templates,
// the HUD, and the player's hand (tap a control, hold to pour). Every
// analytics event the game sends is kept in `events`.
//
// Header-only so the HUD tests and the result and selection tests share it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game/EveryKind.h"
#include "content/LevelTemplate.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Image.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "format/LevelPack.h"
#include "hud/HudComponents.h"
#include "hud/LevelUIView.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "level/SceneSetting.h"
#include "level/Seams.h"
#include "level/objects/LevelComponents.h"
#include "mechanisms/MechanismComponents.h"
#include "mechanisms/hints/HintComponents.h"
#include "platform/sound/Common.h"
#include "platform/sound/Voice.h"
#include "profile/UserModel.h"
#include "scene/GameScene.h"
#include "scene/PBase.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/TestEngine.h"
#include "water/ParticleGenerator.h"
#include "water/WaterComponents.h"
#include "water/WaterPoolComponents.h"
#include "windows/ScreensCoreComponents.h"
#include "windows/UIManager.h"

namespace bt::test {

/// One analytics event as the game reported it.
struct SentEvent {
  std::string name;
  std::vector<TrackValue> values;
};

/// A level where poured water lands on a wide floor and stays on screen.
inline std::string FloorLevel() {
  return R"({"tutorialHint":"","root":[{"sx":30,"sy":1,"r":0,"px":0,"py":-6,"prefabType":"","type":"Primitives"}]})";
}

class LevelFlowTest : public EngineTest {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    EngineTest::SetUp();
    Screen::SetSize(768, 1024);
    ASSERT_TRUE(Store::Open(TempDir() / "profile.db").ok());
    UserModel::DestroyInst();
    UserModel::LSPlayCount = 0;
    Voice::Reset();
    Common::Reset();
    MakeAssets();
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    ui::RegisterUiComponents();
    RegisterAudioComponents();
    RegisterLevelComponents();
    RegisterWaterComponents();
    RegisterWaterPoolComponents();
    RegisterMechanismComponents();
    RegisterScreensCoreComponents();
    RegisterHintComponents();
    RegisterEveryKind();
    RegisterWaterSeams();
    RegisterHintSeams();
    SceneSetting::Reload();
    PBase::ResetCorners();
    Seams::Get().screens.openHomeView.Set([this] { ++homeOpened; });
    RegisterHudComponents();
    Seams::Get().analytics.track.Set([this](std::string_view name, const std::vector<TrackValue>& values) {
      events.push_back({std::string(name), values});
    });
    RegisterGameScene();
    engine().LoadScene("GameScene");
    engine().RunFrames(1);
    homeOpened = 0;  // the scene's first frame opens the home window; count only the player's way back
    ASSERT_TRUE(UserModel::Inst().LoadLevelData());
  }

  void TearDown() override {
    if (UIManager* m = UIManager::GetInst(true)) m->CloseAllWindow();
    LevelStage::DestroyWorld(false);
    engine().RunFrames(1);
    Time::setTimeScale(1);
    EngineTest::TearDown();
    UserModel::DestroyInst();
    Store::Close();
    SceneSetting::Reload();
    Resources::SetRoot(oldRoot_);
    Templates::ClearCache();
    ResetGameGlobals();
  }

  /// The document every level of the pack gets; tests may change it before SetUp ends.
  virtual std::string LevelDocument(const std::string& key) { return FloorLevel(); }

  // --- playing ---------------------------------------------------------------------
  static UserModel& User() { return UserModel::Inst(); }
  static LevelData& Level(const std::string& key) { return *UserModel::Inst().GetLevelData(key); }
  /// Starts a level the way the level list does, without the curtain, and lets it settle.
  LevelUIView* Play(const std::string& key, StartType type = StartType::LevelList) {
    GameScene::scene->PlayLevel(Level(key), type);
    engine().RunFrames(2);
    return Hud();
  }
  static LevelUIView* Hud() { return UIManager::GetInst(false)->GetOpenWindow<LevelUIView>(); }
  template <class T>
  static T* Window() {
    return UIManager::GetInst(false)->GetOpenWindow<T>();
  }
  static LevelStage* Stage() { return LevelStage::CurStageInst; }
  static int Water() { return ParticleGenerator::Inst ? ParticleGenerator::Inst->WaterCount() : 0; }

  /// The screen pixel at the centre of a UI node.
  static Vec2 ScreenCentre(Node* uiNode) {
    auto* rt = uiNode->GetComponent<ui::RectTransform>();
    Rect r = rt->ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  void Tap(Vec2 at) {
    Input::Get().Press(at);
    engine().RunFrames(2);
    Input::Get().Release(at);
    engine().RunFrames(2);
  }
  /// Taps a window's control by its path below the window root; fails the test when it is not there.
  void TapPath(BaseView* view, const std::string& path) {
    ASSERT_NE(view, nullptr) << "no window to tap " << path << " in";
    Node* n = view->node()->Find(path);
    ASSERT_NE(n, nullptr) << "no " << path;
    ASSERT_TRUE(n->ActiveInHierarchy()) << path << " is hidden";
    Tap(ScreenCentre(n));
  }
  /// The finger down in the middle of the play area (clear of the top bar).
  void PressWater() { Input::Get().Press({384, 500}); }
  void ReleaseWater() { Input::Get().Release({384, 500}); }
  void Frames(int n) { engine().RunFrames(n); }
  void Seconds(float s) { engine().RunFrames(static_cast<int>(s * 60 + 0.5f)); }
  static std::string TextOf(BaseView* view, const std::string& path) {
    auto* t = view ? view->Find<ui::Text>(path) : nullptr;
    return t ? t->text : "<none>";
  }
  static bool Shown(BaseView* view, const std::string& path) {
    Node* n = view ? view->node()->Find(path) : nullptr;
    return n && n->ActiveInHierarchy();
  }
  /// The events of one name, in order.
  std::vector<SentEvent> Events(const std::string& name) const {
    std::vector<SentEvent> out;
    for (const SentEvent& e : events)
      if (e.name == name) out.push_back(e);
    return out;
  }

  /// Where a picture of the screen goes: below $BRIMTIDE_SHOTS when it is set
  /// (kept for a person to look at), else in this test's temporary folder.
  std::string ShotPath(const std::string& name) {
    const char* keep = std::getenv("BRIMTIDE_SHOTS");
    std::filesystem::path dir = keep && *keep ? std::filesystem::path(keep) : TempDir();
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }

  /// Draws the screen, keeps the picture at ShotPath(name) and returns its pixels.
  bt::Image Shoot(const char* name) {
    RenderSystem::Get().RenderFrame();
    auto shot = RenderSystem::Get().ReadScreen();
    EXPECT_TRUE(shot) << shot.error();
    std::string file = ShotPath(name);
    EXPECT_TRUE(RenderSystem::Get().SaveScreenshot(file));
    std::printf("%s: %s\n", name, file.c_str());
    return shot ? *shot : bt::Image();
  }

  std::vector<SentEvent> events;
  int homeOpened = 0;

 private:
  void MakeAssets() {
    namespace fs = std::filesystem;
    oldRoot_ = Resources::Root();
    fs::path root = TempDir() / "assets";
    fs::create_directories(root / "LevelConfig");
    for (auto& e : fs::directory_iterator(oldRoot_))
      if (e.path().filename() != "LevelConfig") fs::create_directory_symlink(e.path(), root / e.path().filename());
    std::vector<LevelPackPair> pairs;
    for (int i = 0; i < 20; ++i) {
      std::string key = std::to_string(1001 + i);
      pairs.push_back({key, LevelDocument(key)});
    }
    auto bytes = LevelPack::Encode(20, pairs);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    std::ofstream out(root / "LevelConfig" / "OfficialJson.bytes", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    Resources::SetRoot(root);
    Templates::ClearCache();
  }
  std::filesystem::path oldRoot_;
};

}  // namespace bt::test
