// brimtide: the game. With a display it opens a window; with --headless it
// runs a fixed number of frames without one (tests, tools, CI).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/play/GameStart.h"
#include "app/play/LevelRun.h"
#include "app/startup/ApplicationScene.h"
#include "app/testbed/Testbed.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/StopSignals.h"
#include "engine/input/Input.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace {

using Options = bt::CommandLine;

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

bt::GameStartOptions StartOptions(const Options& o) {
  return {.editor = o.editor,
          .levels = o.levels,
          .play = o.play,
          .dev = o.dev,
          .verbose = o.verbose,
          .levelRun = o.PlaysLevel(),
          .freshProfile = !o.script.empty() || o.replay || !o.record.empty()};
}

// The game, and a finger held at --touch once its level is up.
void StartGame(const Options& o) {
  bt::StartGame(StartOptions(o));
  if (o.touch && !o.PlaysLevel()) {
    // The level comes up on the scene's first frame; the finger lands after it.
    bt::Engine::Get().RunFrames(2);
    bt::Input::Get().Press({o.touchX, o.touchY});
  }
}

using bt::StopGame;

// What a level run plays, from the options: the files are read here, so a
// bad script or a missing document is refused before anything opens.
std::unique_ptr<bt::play::LevelRun> PrepareLevelRun(const Options& o, int& status) {
  bt::play::LevelRunSetup setup;
  setup.key = o.level;
  setup.file = o.levelFile;
  setup.script = o.script;
  setup.replay = o.replay;
  setup.seed = o.seed;
  setup.record = o.record;
  if (o.touch) setup.touch = bt::Vec2{o.touchX, o.touchY};
  auto run = bt::play::LevelRun::Prepare(setup);
  if (!run) {
    std::fprintf(stderr, "brimtide: %s\n", run.error().c_str());
    status = 2;
    return nullptr;
  }
  return std::move(*run);
}

// Starts the game and brings the run's level up; false (said, status 2)
// when the level does not load.
bool BeginLevelRun(const Options& o, bt::play::LevelRun& run) {
  StartGame(o);
  auto begun = run.Begin();
  if (!begun) {
    std::fprintf(stderr, "brimtide: %s\n", begun.error().c_str());
    StopGame();
    return false;
  }
  return true;
}

// Writes --record's file; false when it could not be written (said).
bool WriteRecording(const Options& o, const bt::play::LevelRun& run) {
  if (o.record.empty()) return true;
  auto written = run.WriteRecording();
  if (!written) std::fprintf(stderr, "brimtide: %s\n", written.error().c_str());
  else std::fprintf(stderr, "brimtide: recorded %zu inputs to %s\n", run.Recording().inputs.size(), o.record.c_str());
  return written.ok();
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

// A headless level run: until the first attempt is won or lost or the
// frame limit comes, then the result line and its status.
int PlayLevelHeadless(const Options& o, bt::play::LevelRun& run, bt::Engine& engine) {
  if (!BeginLevelRun(o, run)) return 2;
  int limit = o.frames >= 0 ? o.frames : run.DefaultFrameLimit();
  while (run.Frame() < limit && !run.Ended() && !engine.QuitRequested()) {
    run.BeforeFrame();
    engine.Frame();
    run.AfterFrame();
  }
  if (int signal = bt::StopSignals::Received()) {
    WriteRecording(o, run);
    StopGame();
    return StoppedBySignal(signal);
  }
  bt::play::LevelOutcome outcome = run.Outcome();
  int status = bt::play::ExitStatus(outcome);
  if (!o.screenshot.empty()) {
    auto saved = bt::RenderSystem::Get().SaveScreenshot(o.screenshot);
    if (!saved) {
      std::fprintf(stderr, "brimtide: screenshot failed: %s\n", saved.error().c_str());
      status = 1;
    }
  }
  if (!WriteRecording(o, run)) status = 1;
  std::printf("%s\n", bt::play::ResultLine(outcome).c_str());
  StopGame();
  return status;
}

// The testbed scene to show: --testbed NAME, or --showcase (the scene
// "showcase"); null for the game.
const bt::testbed::TestbedScene* TestbedSceneOf(const Options& o) {
  if (o.showcase) return bt::testbed::FindScene("showcase");
  return o.testbedScene.empty() ? nullptr : bt::testbed::FindScene(o.testbedScene);
}

// Builds the scene, with --touch's finger held on it once it is up; null
// (said) when its document does not load.
std::unique_ptr<bt::testbed::TestbedRun> StartTestbed(const Options& o, const bt::testbed::TestbedScene& scene) {
  auto run = bt::testbed::TestbedRun::Start(scene);
  if (!run) {
    std::fprintf(stderr, "brimtide: %s\n", run.error().c_str());
    return nullptr;
  }
  if (o.touch) bt::Input::Get().Press({o.touchX, o.touchY});
  return std::move(*run);
}

int RunHeadless(const Options& o) {
  // Nobody hears a headless run: keep the sound library from probing devices.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::unique_ptr<bt::play::LevelRun> run;
  if (o.PlaysLevel()) {
    int status = 0;
    if (!(run = PrepareLevelRun(o, status))) return status;
  }
  bt::EngineConfig config{};
  if (o.width > 0) {
    config.screenWidth = o.width;
    config.screenHeight = o.height;
  } else if (run && run->ScriptScreenWidth() > 0) {
    // A recording plays back on a screen of the size it was made on.
    config.screenWidth = run->ScriptScreenWidth();
    config.screenHeight = run->ScriptScreenHeight();
  }
  bt::Engine engine(config);
  if (!TouchIsOnScreen(o)) return 2;
  bt::RegisterRenderComponents();
  if (run) return PlayLevelHeadless(o, *run, engine);
  std::unique_ptr<bt::testbed::TestbedRun> testbed;
  if (const bt::testbed::TestbedScene* scene = TestbedSceneOf(o)) {
    if (!(testbed = StartTestbed(o, *scene))) return 2;
  } else {
    StartGame(o);
  }
  // A picture of a testbed scene is taken once it has shown its mechanism.
  int frames = o.frames >= 0 ? o.frames
                             : (testbed && !o.screenshot.empty() ? testbed->Scene().frames : Options::kHeadlessFrames);
  if (testbed) testbed->RunFrames(frames);
  else engine.RunFrames(frames);
  // Stopped early: a picture of a run cut short would pass for the real one.
  if (int signal = bt::StopSignals::Received()) {
    if (!testbed) StopGame();
    return StoppedBySignal(signal);
  }
  if (o.screenshot.empty()) {
    if (!testbed) StopGame();
    return 0;
  }
  auto saved = bt::RenderSystem::Get().SaveScreenshot(o.screenshot);
  if (!saved) {
    std::fprintf(stderr, "brimtide: screenshot failed: %s\n", saved.error().c_str());
    if (!testbed) StopGame();
    return 1;
  }
  std::printf("brimtide: wrote %s\n", o.screenshot.c_str());
  if (!testbed) StopGame();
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

// While a script or a stored plan plays in the window, the player's own
// mouse and keys would only disturb it: they are dropped until it is done.
bool gScriptedInputOnly = false;
int DropPlayerInput(void*, SDL_Event* e) {
  if (!gScriptedInputOnly) return 1;
  switch (e->type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return 0;
    default: return 1;
  }
}

// A level run in the window, until it is closed (or --frames). With a
// script, a stored plan or a recording every frame is 1/60 s of game time,
// paced to the clock, so what is played or written is what a headless run sees.
int PlayLevelWindowed(const Options& o, bt::play::LevelRun& run, bt::Engine& engine) {
  if (!BeginLevelRun(o, run)) return 2;
  bool fixedStep = !o.script.empty() || o.replay || !o.record.empty();
  gScriptedInputOnly = !run.InputDone();
  SDL_SetEventFilter(DropPlayerInput, nullptr);
  SDL_AddEventWatch(ForwardFocus, nullptr);
  auto next = std::chrono::steady_clock::now();
  while (!engine.QuitRequested() && (o.frames < 0 || run.Frame() < o.frames)) {
    run.BeforeFrame();
    if (run.InputDone()) gScriptedInputOnly = false;
    if (!fixedStep) {
      engine.Frame();
    } else {
      engine.Frame(bt::play::LevelRun::kFrameTime);
      next += std::chrono::microseconds(16667);
      auto now = std::chrono::steady_clock::now();
      if (next > now) SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()));
      else next = now;
    }
    run.AfterFrame();
  }
  SDL_DelEventWatch(ForwardFocus, nullptr);
  SDL_SetEventFilter(nullptr, nullptr);
  gScriptedInputOnly = false;
  int status = WriteRecording(o, run) ? 0 : 1;
  // How the first attempt went, for the author who watched it (the status
  // stays the window's: the player closed it).
  std::printf("%s\n", bt::play::ResultLine(run.Outcome()).c_str());
  if (int signal = bt::StopSignals::Received()) {
    StopGame();
    return StoppedBySignal(signal);
  }
  if (!o.screenshot.empty()) {
    auto saved = bt::RenderSystem::Get().SaveScreenshot(o.screenshot);
    if (!saved) std::fprintf(stderr, "brimtide: screenshot failed: %s\n", saved.error().c_str());
  }
  StopGame();
  return status;
}

int RunWindowed(const Options& o) {
  std::unique_ptr<bt::play::LevelRun> run;
  if (o.PlaysLevel()) {
    int status = 0;
    if (!(run = PrepareLevelRun(o, status))) return status;
  }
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
  if (run) return PlayLevelWindowed(o, *run, engine);
  std::unique_ptr<bt::testbed::TestbedRun> testbed;
  if (const bt::testbed::TestbedScene* scene = TestbedSceneOf(o)) {
    if (!(testbed = StartTestbed(o, *scene))) return 2;
  } else {
    StartGame(o);
  }
  SDL_AddEventWatch(ForwardFocus, nullptr);
  int frames = 0;
  while (!engine.QuitRequested() && (o.frames < 0 || frames < o.frames)) {
    if (testbed) testbed->BeforeFrame();
    engine.Frame();
    if (testbed) testbed->AfterFrame();
    ++frames;
  }
  SDL_DelEventWatch(ForwardFocus, nullptr);
  if (int signal = bt::StopSignals::Received()) {
    if (!testbed) StopGame();
    return StoppedBySignal(signal);
  }
  if (!o.screenshot.empty()) {
    auto saved = bt::RenderSystem::Get().SaveScreenshot(o.screenshot);
    if (!saved) std::fprintf(stderr, "brimtide: screenshot failed: %s\n", saved.error().c_str());
  }
  if (!testbed) StopGame();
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
  if (o.version) {
    std::puts(Options::Version());
    return 0;
  }
  if (o.testbed && o.testbedScene.empty()) {
    std::fputs(bt::testbed::Listing().c_str(), stdout);
    return 0;
  }
  // A level run seeds the random source itself, as the level comes up.
  if (o.seed && !o.PlaysLevel()) bt::Random::Seed(*o.seed);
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
