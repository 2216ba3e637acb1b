// brimtide: the game. With a display it opens a window; with --headless it
// runs a fixed number of frames without one (tests, tools, CI).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/game/GameSetup.h"
#include "app/windows/GameWindows.h"
#include "app/windows/ProfileStoreNotice.h"
#include "editor/EditorComponents.h"
#include "editor/EditorScene.h"
#include "app/game/Showcase.h"
#include "mechanisms/LevelObjectPicker.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/core/StopSignals.h"
#include "engine/input/Input.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/store/Store.h"
#include "level/LevelStage.h"
#include "level/scene/GameScene.h"
#include "level/scene/GameSceneHooks.h"
#include "profile/UserModel.h"
#include "platform/analytics/LarkspurHelper.h"
#include "platform/startup/ApplicationScene.h"
#include "screens/HomeView.h"

namespace {

using Options = bt::CommandLine;

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// Every component set templates may name, the object kinds, the store and
// the level catalog; then the game scene.
void StartGame(const Options& o) {
  if (o.editor) {
    // The editor scene alone: no start-up object, no home window, no ads.
    bt::RegisterGameComponents();
    bt::RegisterGameKinds();
    bt::RegisterEditorComponents();
    bt::Store::OpenDefault();
    bt::EditorScene::commandLineFolder = o.levels;
    // "levels/" names the same folder as "levels"; file paths join with "/".
    while (bt::EditorScene::commandLineFolder.size() > 1 && bt::EditorScene::commandLineFolder.back() == '/')
      bt::EditorScene::commandLineFolder.pop_back();
    bt::RegisterEditorScene();
    bt::Engine::Get().LoadScene(bt::EditorScene::kSceneName);
    return;
  }
  bt::RegisterGameComponents();
  bt::RegisterGameKinds();
  bt::InstallLevelObjectPicker();  // taps reach breakable objects through the main camera
  bt::RegisterGameWindows();  // the home window opens on the game scene's first frame
  // Without a home window the scene's first frame starts the last level itself.
  if (o.play) bt::GameSceneHooks::Get().openHomeView = nullptr;
  bt::OpenProfileStore();  // when it cannot be saved, the player is told above the first screen
  if (!bt::UserModel::Inst().LoadLevelData())
    std::fprintf(stderr, "brimtide: the level pack LevelConfig/OfficialJson is missing or empty\n");
  bt::HomeView::devPanel = o.dev;
  bt::RegisterGameScene();
  // The first scene holds the start-up object alone; it brings the platform
  // services up and loads "GameScene" itself.
  bt::ApplicationScene::verboseLog = o.verbose;
  bt::RegisterApplicationScene();
  bt::Engine::Get().LoadScene(bt::ApplicationScene::kSceneName);
  if (o.touch) {
    // The level comes up on the scene's first frame; the finger lands after it.
    bt::Engine::Get().RunFrames(2);
    bt::Input::Get().Press({o.touchX, o.touchY});
  }
}

void StopGame() {
  bt::Engine* engine = bt::Engine::Current();
  if (engine) bt::LevelStage::DestroyWorld(false);
  bt::LarkspurHelper::Shutdown();  // its offline queue saves into the store before the store closes
  bt::UserModel::DestroyInst();
  bt::Store::Close();
}

// --touch is checked once the screen's size is known: --size or 768 x 1024
// headless, the window's drawable otherwise.
bool TouchIsOnScreen(const Options& o) {
  std::string off = o.CheckTouchOnScreen(bt::Screen::width(), bt::Screen::height());
  if (!off.empty()) std::fprintf(stderr, "%s\n", off.c_str());
  return off.empty();
}

// A run that a stop signal ended: it was saved by StopGame; say so and
// return the status that tells the caller it did not run to its end.
int StoppedBySignal(int signal) {
  std::fprintf(stderr, "brimtide: stopped by %s, progress saved\n", bt::StopSignals::Name(signal));
  return bt::StopSignals::ExitStatus(signal);
}

int RunHeadless(const Options& o) {
  // Nobody hears a headless run: keep the sound library from probing devices.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  bt::EngineConfig config;
  if (o.width > 0) {
    config.screenWidth = o.width;
    config.screenHeight = o.height;
  }
  bt::Engine engine(config);
  if (!TouchIsOnScreen(o)) return 2;
  bt::RegisterRenderComponents();
  if (o.showcase) {
    bt::RegisterGameComponents();
    bt::BuildGameShowcase();
  } else {
    StartGame(o);
  }
  int frames = o.frames >= 0 ? o.frames : (o.screenshot.empty() || !o.showcase ? Options::kHeadlessFrames : 1);
  engine.RunFrames(frames);
  // Stopped early: a picture of a run cut short would pass for the real one.
  if (int signal = bt::StopSignals::Received()) {
    if (!o.showcase) StopGame();
    return StoppedBySignal(signal);
  }
  if (o.screenshot.empty()) {
    if (!o.showcase) StopGame();
    return 0;
  }
  auto saved = bt::RenderSystem::Get().SaveScreenshot(o.screenshot);
  if (!saved) {
    std::fprintf(stderr, "brimtide: screenshot failed: %s\n", saved.error().c_str());
    if (!o.showcase) StopGame();
    return 1;
  }
  std::printf("brimtide: wrote %s\n", o.screenshot.c_str());
  if (!o.showcase) StopGame();
  return 0;
}

// Focus and minimising reach the start-up object as the phone's focus and
// background changes would. SDL calls this while the window polls its events,
// on the main thread.
int ForwardFocus(void*, SDL_Event* e) {
  if (e->type != SDL_WINDOWEVENT) return 0;
  bt::NimbusApplication* app = bt::NimbusApplication::s_instance;
  if (!app) return 0;
  switch (e->window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: app->OnApplicationFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: app->OnApplicationFocus(false); break;
    case SDL_WINDOWEVENT_MINIMIZED: app->OnApplicationPause(true); break;
    case SDL_WINDOWEVENT_RESTORED: app->OnApplicationPause(false); break;
    default: break;
  }
  return 0;
}

int RunWindowed(const Options& o) {
  bt::Engine engine(bt::EngineConfig{.headless = false});
  bt::RegisterRenderComponents();
  auto window = bt::Window::Open({.width = o.width, .height = o.height});
  if (!window) {
    std::fprintf(stderr, "brimtide: %s\n", window.error().c_str());
    return 1;
  }
  if (!TouchIsOnScreen(o)) return 2;
  // Until a scene draws something, show a plain sky rather than black.
  bt::RenderSystem::Get().voidColor = {0.47f, 0.77f, 0.91f, 1};
  if (o.showcase) {
    bt::RegisterGameComponents();
    bt::BuildGameShowcase();
  } else {
    StartGame(o);
  }
  SDL_AddEventWatch(ForwardFocus, nullptr);
  int frames = 0;
  while (!engine.QuitRequested() && (o.frames < 0 || frames < o.frames)) {
    engine.Frame();
    ++frames;
  }
  SDL_DelEventWatch(ForwardFocus, nullptr);
  if (int signal = bt::StopSignals::Received()) {
    if (!o.showcase) StopGame();
    return StoppedBySignal(signal);
  }
  if (!o.screenshot.empty()) {
    auto saved = bt::RenderSystem::Get().SaveScreenshot(o.screenshot);
    if (!saved) std::fprintf(stderr, "brimtide: screenshot failed: %s\n", saved.error().c_str());
  }
  if (!o.showcase) StopGame();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // SIGTERM, SIGINT and SIGHUP stop the frame loop and the game saves on its
  // way out, with or without a window. Ours, not the sound or video
  // library's, which would only post a quit event a headless run never reads.
  bt::StopSignals::Install();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::string error;
  std::optional<Options> parsed = Options::Parse(argc, argv, error);
  if (!parsed) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  const Options& o = *parsed;
  if (o.help) {
    std::puts(Options::Usage());
    return 0;
  }
  if (o.verbose) {
    bt::Log::SetEnabled(true);
    bt::Log::AddTerminalSink();
  }
  if (o.headless || !o.screenshot.empty()) return RunHeadless(o);
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "brimtide: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                 "  Run it on a desktop, under a virtual one: xvfb-run -s '-screen 0 1024x1280x24' brimtide\n"
                 "  or without a window: brimtide --headless --frames 120\n");
    return 1;
  }
  return RunWindowed(o);
}
