// Recording a player in the window and playing the recording back: the
// player's mouse reaches the game as SDL events through the real window (on
// SDL's dummy video driver, so no display is needed), the run writes what it
// did as a script, and the game binary plays that script headless to the
// same end, line for line.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "app/play/GameStart.h"
#include "app/play/LevelRun.h"
#include "app/play/Solutions.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Window.h"
#include "tests/app/GameProcess.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

// The mouse as SDL reports it: window points, origin top-left.
void PushMouse(Uint32 type, Window& window, Vec2 engineScreen) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window.sdlWindow(), &ww, &wh);
  SDL_Event e{};
  e.type = type;
  int x = static_cast<int>(engineScreen.x * static_cast<float>(ww) / static_cast<float>(Screen::width()));
  int y = static_cast<int>((static_cast<float>(Screen::height()) - engineScreen.y) * static_cast<float>(wh) /
                           static_cast<float>(Screen::height()));
  e.common.timestamp = SDL_GetTicks();
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = SDL_GetWindowID(window.sdlWindow());
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.windowID = SDL_GetWindowID(window.sdlWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The environment variable for the length of one scope.
struct EnvFor {
  EnvFor(const char* name, const std::string& value) : name(name) {
    if (const char* old = getenv(name)) before = old;
    setenv(name, value.c_str(), 1);
  }
  ~EnvFor() {
    if (before) setenv(name, before->c_str(), 1);
    else unsetenv(name);
  }
  const char* name;
  std::optional<std::string> before;
};

TEST(RecordAndReplay, WhatThePlayerDidInTheWindowPlaysBackHeadlessToTheSameEnd) {
  DataFolder data("record");
  EnvFor profileHere("BRIMTIDE_DATA_DIR", data.path.string());
  EnvFor dummyVideo("SDL_VIDEODRIVER", "dummy");
  fs::path recording = data.path / "played.txt";

  // Where the stored plan of level 1001 pours, read as it is now.
  auto stored = play::ReadSolutions(fs::path(BRIMTIDE_SOURCE_LEVELS) / "solutions.json");
  ASSERT_TRUE(stored) << stored.error();
  ASSERT_TRUE(stored->count("1001"));
  const play::Plan& plan = stored->at("1001").plan;
  ASSERT_GE(plan.steps.size(), 2u);
  ASSERT_EQ(plan.steps[0].op, play::PlanStep::Op::Press);
  Vec2 pour{plan.steps[0].x, plan.steps[0].y};
  // Lifted well before the plan would, so the release is part of the run.
  const int hold = 200;

  play::LevelOutcome played;
  size_t recorded = 0;
  {
    Engine engine(EngineConfig{.headless = false});
    RegisterRenderComponents();
    auto window = Window::Open();
    ASSERT_TRUE(window) << window.error();
    auto run = play::LevelRun::Prepare({.key = "1001", .record = recording.string()});
    ASSERT_TRUE(run) << run.error();
    StartGame({.levelRun = true, .freshProfile = true});  // as the binary starts a --record run
    auto begun = (*run)->Begin();
    ASSERT_TRUE(begun) << begun.error();
    play::LevelRun& r = **run;
    // The player: down in the plan's column, a small drag while pouring, up;
    // then hands off until the duck is home or gone.
    Vec2 down = play::TimelinePlayer::FingerFor(pour);
    while (!r.Ended() && r.Frame() < hold + play::kSettleFrames) {
      if (r.Frame() == 0) PushMouse(SDL_MOUSEBUTTONDOWN, **window, down);
      if (r.Frame() == 40) PushMouse(SDL_MOUSEMOTION, **window, {down.x + 6, down.y - 3});
      if (r.Frame() == 80) PushMouse(SDL_MOUSEMOTION, **window, down);
      if (r.Frame() == hold) PushMouse(SDL_MOUSEBUTTONUP, **window, down);
      r.BeforeFrame();
      engine.Frame(play::LevelRun::kFrameTime);
      r.AfterFrame();
    }
    played = r.Outcome();
    recorded = r.Recording().inputs.size();
    auto written = r.WriteRecording();
    ASSERT_TRUE(written) << written.error();
    StopGame();
  }
  EXPECT_NE(played.state, play::LevelOutcome::State::Playing) << play::ResultLine(played);

  std::ifstream in(recording);
  std::stringstream text;
  text << in.rdbuf();
  // The press, both drags and the release, with their frames, the seed and the level.
  EXPECT_EQ(recorded, 4u) << text.str();
  for (const char* line : {"seed 12345\n", "level 1001\n", "@0 press screen ", "@40 move screen ", "@80 move screen ",
                           "release screen "})
    EXPECT_NE(text.str().find(line), std::string::npos) << line << " missing from\n" << text.str();

  // The binary plays it back without a window (the script names its level and screen).
  GameProcess replay({"--headless", "--script", recording.string()}, data);
  const std::string& out = replay.ReadAll();
  EXPECT_NE(out.find(play::ResultLine(played) + "\n"), std::string::npos) << out;
  EXPECT_EQ(replay.ExitCode(), play::ExitStatus(played)) << out;
}

}  // namespace
}  // namespace bt::test
