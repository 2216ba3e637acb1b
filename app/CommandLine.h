// The game binary's command line: what each option means, and the refusal of
// any value that is not exactly what the option takes (status 2, with a
// message naming the option), rather than a guess that runs something else.
#pragma once

#include <optional>
#include <string>

namespace bt {

struct CommandLine {
  bool headless = false;
  int frames = -1;         // -1: headless runs 120, windowed runs until closed
  bool verbose = false;
  bool help = false;
  bool showcase = false;
  std::string screenshot;  // file to write, empty = none
  bool play = false;       // straight into the last level, no home window
  bool touch = false;      // a finger held on the screen once the level is up
  float touchX = 0, touchY = 0;
  bool dev = false;        // the home window's developer panel
  bool editor = false;     // the level editor's scene instead of the game
  std::string levels;      // the editor's level folder (--levels DIR), empty = the usual choice
  int width = 0, height = 0;  // --size WxH: the window (or headless screen) size; 0 = default

  /// Largest side --size takes, pixels.
  static constexpr int kMaxSide = 8192;
  /// Smallest side --size takes, pixels: below it no window can be laid out.
  static constexpr int kMinSide = 120;

  /// Frames a headless run makes when --frames is not given.
  static constexpr int kHeadlessFrames = 120;

  /// Reads argv. On a bad option or value, `error` says which and why (one
  /// line, starting "brimtide: ") and the result is empty.
  static std::optional<CommandLine> Parse(int argc, char** argv, std::string& error);
  /// The --help text.
  static const char* Usage();
  /// Empty when the --touch point (if any) lies on a screen of the given
  /// size in pixels, else the message to refuse it with.
  std::string CheckTouchOnScreen(int width, int height) const;
};

}  // namespace bt
