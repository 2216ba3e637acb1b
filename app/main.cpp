// brimtide: the game. With a display it opens a window; with --headless it
// runs a fixed number of frames without one (tests, tools, CI).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace {

struct Options {
  bool headless = false;
  int frames = -1;
  bool verbose = false;
  bool help = false;
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless") o.headless = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--help" || a == "-h") o.help = true;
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
      "usage: brimtide [--headless --frames N] [--verbose]\n"
      "  --headless     run without a window (no display needed)\n"
      "  --frames N     stop after N frames (headless runs default to 120)\n"
      "  --verbose      print the development log");
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

int RunHeadless(const Options& o) {
  bt::Engine engine(bt::EngineConfig{});
  engine.RunFrames(o.frames < 0 ? 120 : o.frames);
  return 0;
}

int RunWindowed(const Options& o) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "brimtide: cannot start video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* win = SDL_CreateWindow("Brimtide", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 600, 800,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!ren) {
    std::fprintf(stderr, "brimtide: cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  bt::Engine engine(bt::EngineConfig{.headless = false});
  int frames = 0;
  while (!engine.QuitRequested() && (o.frames < 0 || frames < o.frames)) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
      if (ev.type == SDL_QUIT) engine.RequestQuit();
    engine.Frame();
    SDL_SetRenderDrawColor(ren, 120, 196, 232, 255);
    SDL_RenderClear(ren);
    SDL_RenderPresent(ren);
    ++frames;
  }
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
  SDL_Quit();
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
  if (o.headless) return RunHeadless(o);
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "brimtide: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                 "  Run it on a desktop, under a virtual one: xvfb-run -s '-screen 0 1024x1280x24' brimtide\n"
                 "  or without a window: brimtide --headless --frames 120\n");
    return 1;
  }
  return RunWindowed(o);
}
