// brimtide: the game. With a display it opens a window; with --headless it
// runs a fixed number of frames without one (tests, tools, CI).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/game/GameSetup.h"
#include "app/windows/GameWindows.h"
#include "editor/EditorComponents.h"
#include "editor/EditorScene.h"
#include "app/game/Showcase.h"
#include "mechanisms/LevelObjectPicker.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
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

struct Options {
  bool headless = false;
  int frames = -1;
  bool verbose = false;
  bool help = false;
  bool showcase = false;
  std::string screenshot;  // file to write, empty = none
  bool play = false;       // straight into the last level, no home window
  bool touch = false;      // a finger held on the screen once the level is up
  float touchX = 0, touchY = 0;
  bool dev = false;        // the home window's developer panel
  bool editor = false;     // the level editor's scene instead of the game
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless") o.headless = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--showcase") o.showcase = true;
    else if (a == "--screenshot") {
      if (i + 1 >= argc || argv[i + 1][0] == '-') {
        std::fprintf(stderr, "brimtide: --screenshot needs a file name (--screenshot out.png)\n");
        return false;
      }
      o.screenshot = argv[++i];
    }
    else if (a == "--play") o.play = true;
    else if (a == "--dev") o.dev = true;
    else if (a == "--editor") o.editor = true;
    else if (a == "--touch") {
      char* end = nullptr;
      if (i + 1 < argc) {
        o.touchX = std::strtof(argv[i + 1], &end);
        if (end && *end == ',') o.touchY = std::strtof(end + 1, &end);
      }
      if (i + 1 >= argc || !end || *end) {
        std::fprintf(stderr, "brimtide: --touch needs a screen point in pixels (--touch 300,700)\n");
        return false;
      }
      ++i;
      o.touch = true;
    }
    else if (a == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      long n = std::strtol(argv[++i], &end, 10);
      if (!end || *end || n < 0) {
        std::fprintf(stderr, "brimtide: --frames needs a whole number, got '%s'\n", argv[i]);
        return false;
      }
      o.frames = static_cast<int>(n);
    } else {
      std::fprintf(stderr, "brimtide: unknown option '%s' (try --help)\n", a.c_str());
      return false;
    }
  }
  return true;
}

void PrintHelp() {
  std::puts(
      "usage: brimtide [--headless --frames N] [--screenshot FILE] [--play] [--touch X,Y] [--showcase] [--dev] [--editor] [--verbose]\n"
      "  --headless         run without a window (no display needed)\n"
      "  --frames N         stop after N frames (headless runs default to 120)\n"
      "  --screenshot FILE  after the frames, draw the screen off-screen and write it as PNG\n"
      "  --play             start the last level played at once (no home window)\n"
      "  --touch X,Y        hold a finger at screen pixel X,Y (origin bottom-left) once the level is up\n"
      "  --showcase         the engine's test scene instead of the game\n"
      "  --dev              show the developer panel on the home window\n"
      "  --editor           the level editor (levels are saved to the level folder)\n"
      "  --verbose          print the development log");
}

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
  bt::Store::OpenDefault();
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

int RunHeadless(const Options& o) {
  // Nobody hears a headless run: keep the sound library from probing devices.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  bt::Engine engine(bt::EngineConfig{});
  bt::RegisterRenderComponents();
  if (o.showcase) {
    bt::RegisterGameComponents();
    bt::BuildGameShowcase();
  } else {
    StartGame(o);
  }
  engine.RunFrames(o.frames < 0 ? (o.screenshot.empty() || !o.showcase ? 120 : 1) : o.frames);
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
  auto window = bt::Window::Open();
  if (!window) {
    std::fprintf(stderr, "brimtide: %s\n", window.error().c_str());
    return 1;
  }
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
  if (!o.screenshot.empty()) {
    auto saved = bt::RenderSystem::Get().SaveScreenshot(o.screenshot);
    if (!saved) std::fprintf(stderr, "brimtide: screenshot failed: %s\n", saved.error().c_str());
  }
  if (!o.showcase) StopGame();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) return 2;
  if (o.help) {
    PrintHelp();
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
