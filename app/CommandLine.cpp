/*
 * Turns argv into a CommandLine, or into one line of text saying why it is refused. Parse walks
 * the arguments once from left to right, checking a value where it is read, and stops at the first
 * one it cannot take. Combinations of options are judged after the walk, so their order on the
 * line does not matter for that. Whether the touch point fits the screen is left to
 * CheckTouchOnScreen, which has to wait until the screen's size is known.
 */
#include "app/CommandLine.h"

#include <climits>
#include <string_view>

#include "engine/core/ParseNumber.h"

#include "app/testbed/Testbed.h"

namespace bt {

namespace {

// The whole text as a base-10 int in [min, max]; nothing before or after it.
bool ParseInt(std::string_view text, int min, int max, int& out) {
  // `out` is written only when the text holds a number in range; otherwise the field behind it
  // keeps what it had.
  std::optional<int> v = ParseNumberIn(text, min, max);
  if (v) out = *v;
  return v.has_value();
}

// The whole text as a finite decimal number ("300", "12.5").
bool ParseCoordinate(std::string_view text, float& out) {
  // The fixed format leaves exponents out, so "1e3" is no coordinate while "1000" is.
  return ReadNumber(text, out, std::chars_format::fixed) == NumberRead::Ok;
}

// The quotes keep an empty value visible in a message: it reads '' instead of vanishing.
std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// A file or key after an option: present, not empty and not the next option.
bool IsValue(const std::optional<std::string_view>& v) { return v && !v->empty() && v->front() != '-'; }

// The options that play one level, and the combinations that cannot run.
std::string CheckLevelOptions(const CommandLine& o) {
  // The first clash found decides the message, and an empty string at the end means there is none.
  if (!o.level.empty() && !o.levelFile.empty()) return "--level and --level-file both name the level; give one";
  if (o.replay && !o.script.empty()) return "--replay and --script both give the input; give one";
  // A replay has to be told its level, while --script passes without one because the script itself
  // may name it.
  if (o.replay && o.level.empty() && o.levelFile.empty()) return "--replay needs --level KEY or --level-file PATH";
  if (!o.record.empty() && !o.PlaysLevel()) return "--record needs a level to play (--level KEY, --level-file PATH or --script FILE)";
  bool levelRun = o.PlaysLevel() || !o.record.empty();
  // With several of the three given, the message names the first in the order editor, showcase,
  // testbed.
  if (levelRun && (o.editor || o.showcase || o.testbed))
    return std::string(o.editor     ? "--editor"
                       : o.showcase ? "--showcase"
                                    : "--testbed") +
           " plays no level; leave out the level options";
  if (levelRun && o.play) return "--play starts the last level played; with a level named, leave it out";
  return "";
}

}  // namespace

// The options gather in a local CommandLine that is handed out only at the very end, so a refusal
// halfway never leaks half-read fields. On success `error` is left as it was.
std::optional<CommandLine> CommandLine::Parse(int argc, char** argv, std::string& error) {
  CommandLine o;
  // Returns nullopt so that a branch can set the message and leave Parse in one statement, `return
  // refuse(...)`.
  auto refuse = [&](std::string why) {
    error = "brimtide: " + std::move(why);
    return std::nullopt;
  };
  // Starts at 1, since argv[0] is the program's name. An option given twice is no error: "--level
  // 1001 --level 1002" ends with 1002.
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // The value of an option that takes one; absent when the line ends.
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      // Moves the loop's own index, so the value is not read again as an option. It also takes a
      // text such as "--play"; telling a value from the next option is up to the branch that
      // called.
      return std::string_view(argv[++i]);
    };
    if (a == "--headless") o.headless = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--showcase") o.showcase = true;
    else if (a == "--testbed") {
      // The scene's name is optional: without one the scenes are listed.
      o.testbed = true;
      // Only peeks at the next argument: in "--testbed --headless" the dash shows that no name was
      // given, and --headless stays for the next turn of the loop.
      if (i + 1 < argc && argv[i + 1][0] != '-') {
        std::string_view name = argv[++i];
        if (!testbed::FindScene(name))
          return refuse("--testbed: there is no scene " + Quoted(name) + "; the scenes are " + testbed::SceneNames() +
                        " (brimtide --testbed lists them)");
        o.testbedScene = std::string(name);
      }
    } else if (a == "--play") o.play = true;
    else if (a == "--dev") o.dev = true;
    else if (a == "--editor") o.editor = true;
    else if (a == "--screenshot") {
      auto v = value();
      // In "--screenshot --play" the file name was forgotten; without the dash test the picture
      // would go to a file called "--play" and the option would be lost.
      if (!v || v->empty() || v->front() == '-')
        return refuse("--screenshot needs a file name (--screenshot out.png)");
      o.screenshot = std::string(*v);
    } else if (a == "--levels") {
      auto v = value();
      if (!v || v->empty() || v->front() == '-')
        return refuse("--levels needs the editor's level folder (--levels levels/)");
      o.levels = std::string(*v);
    } else if (a == "--touch") {
      auto v = value();
      // "300,700" splits at index 3 into "300" and "700". The tests below run in order: a missing
      // value or comma is caught before substr is reached, and "1,2,3" fails because "2,3" is not
      // one number.
      size_t comma = v ? v->find(',') : std::string_view::npos;
      if (!v || comma == std::string_view::npos || !ParseCoordinate(v->substr(0, comma), o.touchX) ||
          !ParseCoordinate(v->substr(comma + 1), o.touchY) || o.touchX < 0 || o.touchY < 0)
        return refuse("--touch needs a screen point in pixels, X,Y with both at least 0 (--touch 300,700), got " +
                      (v ? Quoted(*v) : std::string("nothing")));
      // Set only after both coordinates have been read, so `touch` vouches for touchX and touchY
      // being at least 0. There is no upper bound yet.
      o.touch = true;
    } else if (a == "--size") {
      auto v = value();
      // "1280x720" splits at index 4 into 1280 and 720. The separator is a small x, so "1280X720"
      // is refused, as is "100x720", whose width is below kMinSide.
      size_t x = v ? v->find('x') : std::string_view::npos;
      if (!v || x == std::string_view::npos || !ParseInt(v->substr(0, x), kMinSide, kMaxSide, o.width) ||
          !ParseInt(v->substr(x + 1), kMinSide, kMaxSide, o.height))
        return refuse("--size needs the screen size in pixels, WxH with each side from " + std::to_string(kMinSide) +
                      " to " + std::to_string(kMaxSide) + " (--size 1280x720), got " +
                      (v ? Quoted(*v) : std::string("nothing")));
    } else if (a == "--frames") {
      auto v = value();
      // Negative counts are refused, which keeps the default of -1 free to mean that --frames was
      // not given. 0 is a valid count.
      if (!v || !ParseInt(*v, 0, INT_MAX, o.frames))
        return refuse("--frames needs a whole number from 0 to " + std::to_string(INT_MAX) + ", got " +
                      (v ? Quoted(*v) : std::string("nothing")));
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--level" || a == "--level-file" || a == "--script" || a == "--record") {
      auto v = value();
      if (!IsValue(v)) {
        const char* what = a == "--level" ? "a level key (--level 1001)" : "a file name";
        return refuse(std::string(a) + " needs " + what + ", got " + (v ? Quoted(*v) : std::string("nothing")));
      }
      // The enclosing branch admits four options, so the last alternative can only be --record.
      // The text is stored as it stands; whether the level or file exists is not looked at here.
      std::string& field = a == "--level" ? o.level : a == "--level-file" ? o.levelFile : a == "--script" ? o.script : o.record;
      field = std::string(*v);
    } else if (a == "--replay") {
      o.replay = true;
    } else if (a == "--seed") {
      auto v = value();
      // The 32-bit unsigned type sets the range named in the message. The field it goes to is an
      // optional, so "--seed 0" differs from no seed at all.
      uint32_t seed = 0;
      if (!v || ReadNumber(*v, seed) != NumberRead::Ok)
        return refuse("--seed needs a whole number from 0 to 4294967295, got " + (v ? Quoted(*v) : std::string("nothing")));
      o.seed = seed;
    } else {
      // Arguments no option has taken as its value end here too: a stray "1001" is reported as an
      // unknown option.
      return refuse("unknown option " + Quoted(a) + " (try --help)");
    }
  }
  // Checked after the loop so that "--levels levels/ --editor" works as well as the other way
  // round.
  if (!o.levels.empty() && !o.editor) return refuse("--levels names the editor's level folder; use it with --editor");
  if (std::string why = CheckLevelOptions(o); !why.empty()) return refuse(why);
  if (o.testbed && o.showcase)
    return refuse("--showcase is the testbed's scene \"showcase\"; give --showcase or --testbed");
  if (o.testbed && (o.editor || o.play))
    return refuse(std::string("--testbed shows one scene; leave out ") + (o.editor ? "--editor" : "--play"));
  return o;
}

// Only the upper bounds are tested, as Parse has already refused negative points. The far edge
// counts as on the screen: at a width of 768, x = 768 passes and 769 does not.
std::string CommandLine::CheckTouchOnScreen(int width, int height) const {
  if (!touch || (touchX <= static_cast<float>(width) && touchY <= static_cast<float>(height))) return "";
  // The casts drop the fraction for the message, so 800.7 is shown as 800.
  return "brimtide: --touch " + std::to_string(static_cast<long long>(touchX)) + "," +
         std::to_string(static_cast<long long>(touchY)) + " is off the screen (" + std::to_string(width) + "x" +
         std::to_string(height) + " pixels)";
}

// The two literals are joined at compile time, so BRIMTIDE_VERSION has to be defined as a string
// literal.
const char* CommandLine::Version() { return "brimtide " BRIMTIDE_VERSION; }

const char* CommandLine::Usage() {
  // One literal with its numbers written by hand: the 120 and 8192 of --size repeat kMinSide and
  // kMaxSide, and the default of 120 frames repeats kHeadlessFrames. Change them together. The
  // last line has no newline because main prints the text with puts, which adds one.
  return "usage: brimtide [--headless --frames N] [--screenshot FILE] [--play] [--touch X,Y] [--size WxH] [--showcase] "
         "[--dev] [--editor [--levels DIR]] [--verbose]\n"
         "       brimtide --testbed [NAME] [--headless --frames N] [--screenshot FILE] [--touch X,Y] [--size WxH]\n"
         "       brimtide (--level KEY | --level-file PATH) [--script FILE | --replay] [--record FILE] [--seed N]\n"
         "                [--headless --frames N] [--size WxH]\n"
         "  --headless         run without a window (no display needed)\n"
         "  --frames N         stop after N frames, 0 to 2147483647 (headless runs default to 120)\n"
         "  --screenshot FILE  after the frames, draw the screen off-screen and write it as PNG\n"
         "  --play             start the last level played at once (no home window)\n"
         "  --touch X,Y        hold a finger at screen pixel X,Y (origin bottom-left) once the level is up\n"
         "  --size WxH         the window's size in points, or the headless screen's (and the screenshot's) in\n"
         "                     pixels, each side 120 to 8192 (default: 768x1024 headless, 3:4 fitting the desktop)\n"
         "  --showcase         the engine's test scene instead of the game (the testbed's scene \"showcase\")\n"
         "  --testbed [NAME]   list the testbed's mechanism scenes, or show scene NAME instead of the game\n"
         "                     (a headless run with --screenshot plays until it has shown its mechanism)\n"
         "  --dev              show the developer panel on the home window\n"
         "  --editor           the level editor (levels are saved to the level folder)\n"
         "  --levels DIR       the editor's level folder (default: the stored one, else\n"
         "                     <data dir>/levels); --levels levels/ edits the built-in levels\n"
         "  --verbose          print the development log\n"
         "  --level KEY        play one level of the pack (1001 to 1020)\n"
         "  --level-file PATH  play a level document (one that does not load: status 2)\n"
         "  --script FILE      play the input in FILE on the fixed step (docs/command-line.md);\n"
         "                     it may name its level with a \"level KEY\" line\n"
         "  --replay           play the level's stored winning plan (levels/solutions.json)\n"
         "  --record FILE      write the input of the run to FILE as a script (with the seed)\n"
         "  --seed N           seed the random source, 0 to 4294967295 (default: the script's or\n"
         "                     the plan's, else 12345)\n"
         "  --version          print the version\n"
         "  --help, -h         print this text\n"
         "\n"
         "A headless level run plays until the level is won or lost, or to --frames N (counted from\n"
         "the moment the level is up; default: the input's end and 8 s more), and prints one line:\n"
         "  result: won stars=3 particles=112 seconds=11.24   (status 0)\n"
         "  result: failed seconds=4.10                       (status 3)\n"
         "  result: playing seconds=8.00                      (status 4, the frame limit came first)\n"
         "\n"
         "exit status: 0 when done; 1 when the game could not run (no display, a failed screenshot);\n"
         "2 for a bad option, script or level document; 3 and 4 as above; 128 + the signal's number when\n"
         "SIGTERM, SIGINT or SIGHUP stopped it (143, 130, 129) - the game stops at the next frame and\n"
         "saves the profile first";
}

}  // namespace bt
