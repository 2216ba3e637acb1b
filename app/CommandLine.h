// The game binary's command line: what each option means, and the refusal of
// any value that is not exactly what the option takes (status 2, with a
// message naming the option), rather than a guess that runs something else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bt {

struct CommandLine {
  bool headless = false;
  int frames = -1;         // -1: headless runs 120, windowed runs until closed
  bool verbose = false;
  bool help = false;
  bool showcase = false;
  bool testbed = false;      // --testbed: list the testbed's scenes, or
  std::string testbedScene;  // --testbed NAME: show that one (app/testbed/)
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

  bool version = false;

  // A level played from the command line (app/play/LevelRun.h).
  std::string level;       // --level KEY: a level of the pack
  std::string levelFile;   // --level-file PATH: a level document
  std::string script;      // --script FILE: input to play
  std::string record;      // --record FILE: input to write
  bool replay = false;     // --replay: the level's stored winning plan
  std::optional<uint32_t> seed;  // --seed N
  /// One of the level options was given: the run plays one level.
  bool PlaysLevel() const { return !level.empty() || !levelFile.empty() || !script.empty() || replay; }

  /// Frames a headless run makes when --frames is not given.
  static constexpr int kHeadlessFrames = 120;

  /// Reads argv. On a bad option or value, `error` says which and why (one
  /// line, starting "brimtide: ") and the result is empty.
  static std::optional<CommandLine> Parse(int argc, char** argv, std::string& error);
  /// The --help text.
  static const char* Usage();
  /// The --version text.
  static const char* Version();
  /// Empty when the --touch point (if any) lies on a screen of the given
  /// size in pixels, else the message to refuse it with.
  std::string CheckTouchOnScreen(int width, int height) const;
};

}  // namespace bt
