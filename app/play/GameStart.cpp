#include "app/play/GameStart.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/game/GameSetup.h"
#include "app/startup/ApplicationScene.h"
#include "app/windows/GameWindows.h"
#include "app/windows/ProfileStoreNotice.h"
#include "editor/EditorComponents.h"
#include "editor/EditorScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "level/LevelStage.h"
#include "mechanisms/LevelObjectPicker.h"
#include "platform/analytics/LarkspurHelper.h"
#include "profile/UserModel.h"
#include "scene/GameScene.h"
#include "screens/HomeView.h"

namespace bt {

namespace {

// The folder of a fresh profile, while one is in use.
std::filesystem::path& FreshProfileDir() {
  static std::filesystem::path dir;
  return dir;
}

bool OpenFreshProfile() {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "brimtide-run-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) {
    std::fprintf(stderr, "brimtide: cannot make a folder for the run's profile; it is held in memory\n");
    (void)Store::Open("");  // fails on purpose: the run plays on a store in memory
    return false;
  }
  FreshProfileDir() = pattern;
  auto opened = Store::Open(FreshProfileDir() / Store::kFileName);
  if (!opened) {
    // The log may be off; the run still plays, on a store in memory.
    std::fprintf(stderr, "brimtide: the run's profile is held in memory: %s\n",
                 Log::RenderColorTags(opened.error(), false).c_str());
  }
  return opened.ok();
}

}  // namespace

void StartGame(const GameStartOptions& o) {
  if (o.editor) {
    // The editor scene alone: no start-up object, no home window, no ads.
    RegisterGameComponents();
    RegisterGameKinds();
    RegisterEditorComponents();
    if (auto opened = Store::OpenDefault(); !opened) {
      // The editor's remembered folders live in the store; without it they last this session only.
      std::fprintf(stderr, "brimtide: the editor's settings cannot be saved this session: %s\n",
                   Log::RenderColorTags(opened.error(), false).c_str());
    }
    EditorScene::commandLineFolder = o.levels;
    // "levels/" names the same folder as "levels"; file paths join with "/".
    while (EditorScene::commandLineFolder.size() > 1 && EditorScene::commandLineFolder.back() == '/')
      EditorScene::commandLineFolder.pop_back();
    RegisterEditorScene();
    Engine::Get().LoadScene(EditorScene::kSceneName);
    return;
  }
  RegisterGameComponents();
  RegisterGameKinds();
  InstallLevelObjectPicker();  // taps reach breakable objects through the main camera
  RegisterGameWindows();
  if (o.freshProfile) OpenFreshProfile();
  else OpenProfileStore();  // when it cannot be saved, the player is told above the first screen
  if (!UserModel::Inst().LoadLevelData())
    std::fprintf(stderr, "brimtide: the level pack LevelConfig/OfficialJson is missing or empty\n");
  HomeView::devPanel = o.dev;
  // The home window opens on the game scene's first frame; --play starts the
  // last level there instead, and a level run builds its level after the
  // first frame, as the solver does.
  RegisterGameScene(o.levelRun ? FirstScreen::Nothing : o.play ? FirstScreen::LastLevel : FirstScreen::Home);
  // The first scene holds the start-up object alone; it brings the platform
  // services up and loads "GameScene" itself.
  ApplicationScene::verboseLog = o.verbose;
  RegisterApplicationScene();
  Engine::Get().LoadScene(ApplicationScene::kSceneName);
}

void StopGame() {
  Engine* engine = Engine::Current();
  if (engine) LevelStage::DestroyWorld(false);
  LarkspurHelper::Shutdown();  // its offline queue saves into the store before the store closes
  UserModel::DestroyInst();
  Store::Close();
  if (!FreshProfileDir().empty()) {
    std::error_code ec;
    std::filesystem::remove_all(FreshProfileDir(), ec);
    FreshProfileDir().clear();
  }
}

}  // namespace bt
