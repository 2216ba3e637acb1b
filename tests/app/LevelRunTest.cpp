// One level played from the command line, as a script, a CI job or a level
// author runs it: the result line and the exit status say how it ended, a
// stored plan wins its level in the game exactly as the solver proved it, and
// every bad input (option, script, document) is refused with status 2 and a
// message that says what is wrong. The plans and their figures are read from
// levels/solutions.json as it is now, never copied here.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>

#include "app/play/Solutions.h"
#include "engine/store/KeyValueStore.h"
#include "tests/app/GameProcess.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

const fs::path kLevels = BRIMTIDE_SOURCE_LEVELS;
const fs::path kFixtures = fs::path(BRIMTIDE_SOURCE_LEVELS).parent_path() / "tests" / "app" / "levels";

play::Solutions StoredSolutions() {
  auto s = play::ReadSolutions(kLevels / "solutions.json");
  EXPECT_TRUE(s) << s.error();
  return s ? *s : play::Solutions{};
}

// The line a stored solution's win prints: its water and the second it was won.
std::string WinLine(const play::Solution& s) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", s.frame / 60.0);
  return "result: won stars=" + std::to_string(s.stars) + " particles=" + std::to_string(s.particles) +
         " seconds=" + seconds;
}

// The last line the game printed.
std::string LastLine(const std::string& out) {
  std::string s = out;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  size_t nl = s.rfind('\n');
  return nl == std::string::npos ? s : s.substr(nl + 1);
}

fs::path WriteFile(const fs::path& dir, const std::string& name, const std::string& text) {
  fs::path file = dir / name;
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

TEST(LevelRun, ReplayWinsEveryStoredLevelWithThreeStarsExactlyAsSolved) {
  DataFolder data("replay-all");
  play::Solutions stored = StoredSolutions();
  ASSERT_FALSE(stored.empty());
  for (const auto& [key, solution] : stored) {
    SCOPED_TRACE("level " + key);
    GameProcess game({"--headless", "--level", key, "--replay"}, data);
    const std::string& out = game.ReadAll();
    EXPECT_EQ(game.ExitCode(), 0) << out;
    // The HUD over the level must not catch the plan's finger, and the level
    // must come up as the solver brings it up: the same water, the same frame.
    EXPECT_EQ(LastLine(out), WinLine(solution)) << out;
    EXPECT_EQ(solution.stars, 3);
  }
}

TEST(LevelRun, AReplayIgnoresThePlayersSettingsAndLeavesTheirProgressAlone) {
  DataFolder data("replay-muted");
  {
    // A player who switched the sounds off: the sounds then draw no random
    // numbers, and the water's would come out otherwise.
    auto profile = KeyValueStore::Open(data.path / "profile.db");
    ASSERT_TRUE(profile) << profile.error();
    (*profile)->SetString("GameSetting_voice", "0");
    (*profile)->SetString("LatelyLevelName", "1003");
    ASSERT_TRUE((*profile)->Save());
  }
  play::Solutions stored = StoredSolutions();
  for (const char* key : {"1002", "1014"}) {
    ASSERT_TRUE(stored.count(key)) << key;
    GameProcess game({"--headless", "--level", key, "--replay"}, data);
    const std::string& out = game.ReadAll();
    EXPECT_EQ(LastLine(out), WinLine(stored.at(key))) << key << ": " << out;
  }
  auto profile = KeyValueStore::Open(data.path / "profile.db");
  ASSERT_TRUE(profile) << profile.error();
  EXPECT_EQ((*profile)->GetString("LatelyLevelName"), "1003");
  EXPECT_EQ((*profile)->GetString("PassLevelName"), "") << "watching a plan passed the level";
}

TEST(LevelRun, AnInstalledGameReplaysThePlansInstalledWithIt) {
  DataFolder data("replay-installed");
  // A prefix as `cmake --install` lays it out: the game in games/, its data
  // in share/brimtide, where the stored plan of 1001 only waits.
  fs::path prefix = data.path / "prefix";
  fs::path share = prefix / "share" / "brimtide";
  fs::create_directories(prefix / "games");
  fs::create_directories(share / "levels");
  fs::copy_file(BRIMTIDE_GAME_BINARY, prefix / "games" / "brimtide");
  fs::create_directory_symlink(BRIMTIDE_SOURCE_ASSETS, share / "assets");
  WriteFile(share / "levels", "solutions.json",
            R"({"1001": {"particles": 0, "stars": 3, "frame": 0, "seed": 1, "plan": [{"op":"wait","frames":10}]}})");
  GameProcess game({"--headless", "--level", "1001", "--replay"}, data, {}, (prefix / "games" / "brimtide").string());
  const std::string& out = game.ReadAll();
  EXPECT_EQ(LastLine(out), "result: playing seconds=8.17") << out;
  EXPECT_EQ(game.ExitCode(), 4);
}

// A stored plan written out by hand as a player's script.
std::string ScriptOf(const play::Solution& solution, const std::string& screen) {
  std::string text = "# pour the stored plan's water\nseed " + std::to_string(solution.seed) + "\n" + screen;
  for (const play::PlanStep& s : solution.plan.steps) {
    std::string at = std::to_string(s.x) + " " + std::to_string(s.y);
    switch (s.op) {
      case play::PlanStep::Op::Press: text += "press world " + at + "\n"; break;
      case play::PlanStep::Op::Move: text += "move world " + at + "\n"; break;
      case play::PlanStep::Op::Tap: text += "tap world " + at + "\n"; break;
      case play::PlanStep::Op::Release: text += "release\n"; break;
      case play::PlanStep::Op::Hold:
      case play::PlanStep::Op::Wait: text += "wait " + std::to_string(s.frames) + "\n"; break;
    }
  }
  return text;
}

TEST(LevelRun, AScriptWinsLevel1001AsTheStoredPlanDoesOnAnyScreenOfItsShape) {
  DataFolder data("script-1001");
  play::Solutions stored = StoredSolutions();
  // 1009 went its own way on a window a few pixels off the headless screen
  // until the finger's column was matched to the water's x bit for bit.
  for (const char* key : {"1001", "1009"}) {
    auto it = stored.find(key);
    ASSERT_NE(it, stored.end()) << key;
    for (const char* screen : {"", "screen 516 688\n", "screen 864 1152\n"}) {
      std::string text = ScriptOf(it->second, screen);
      SCOPED_TRACE(text);
      fs::path script = WriteFile(data.path, "win.txt", text);
      GameProcess game({"--headless", "--level", key, "--script", script.string()}, data);
      const std::string& out = game.ReadAll();
      EXPECT_EQ(game.ExitCode(), 0) << out;
      EXPECT_EQ(LastLine(out), WinLine(it->second)) << out;
    }
  }
}

TEST(LevelRun, TheWindowReplaysAPlanAsHeadless) {
  DataFolder data("replay-window");
  play::Solutions stored = StoredSolutions();
  auto it = stored.find("1009");
  ASSERT_NE(it, stored.end());
  // SDL's dummy video driver: the window's own loop and size, no display needed.
  GameProcess game({"--level", "1009", "--replay", "--frames", std::to_string(it->second.frame + 2)}, data,
                   {"DISPLAY=:none", "SDL_VIDEODRIVER=dummy"});
  const std::string& out = game.ReadAll();
  EXPECT_EQ(game.ExitCode(), 0) << out;
  EXPECT_EQ(LastLine(out), WinLine(it->second)) << out;
}

TEST(LevelRun, EveryEndOfAHeadlessRunHasItsLineAndStatus) {
  DataFolder data("run-ends");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* line;  // a regular expression for the last line
  } cases[] = {
      // A document with nothing under the duck: it falls out of the view.
      {{"--level-file", (kFixtures / "DuckFalls.json").string()}, 3, R"(result: failed seconds=\d+\.\d\d)"},
      // The duck rests on a plank and nobody pours: the frame limit comes first.
      {{"--level-file", (kFixtures / "DuckRests.json").string()}, 4, R"(result: playing seconds=8\.00)"},
      {{"--level-file", (kFixtures / "DuckRests.json").string(), "--frames", "90"}, 4, R"(result: playing seconds=1\.50)"},
      // A level of the pack with no input, cut short.
      {{"--level", "1001", "--frames", "30"}, 4, R"(result: playing seconds=0\.50)"},
      // A level document's own file, replaying the stored plan of the level it is.
      {{"--level-file", (kLevels / "1001.json").string(), "--replay"}, 0, R"(result: won stars=3 particles=\d+ seconds=\d+\.\d\d)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string cmd;
    for (auto& a : args) cmd += a + " ";
    SCOPED_TRACE(cmd);
    GameProcess game(args, data);
    const std::string& out = game.ReadAll();
    EXPECT_EQ(game.ExitCode(), c.status) << out;
    EXPECT_TRUE(std::regex_match(LastLine(out), std::regex(c.line))) << out;
  }
}

TEST(LevelRun, TheSeedOnTheCommandLineRulesAndTheSameSeedGivesTheSameRun) {
  DataFolder data("seeds");
  play::Solutions stored = StoredSolutions();
  ASSERT_TRUE(stored.count("1001"));
  const play::Solution& solution = stored.at("1001");
  // The stored plan as a script that names another seed.
  play::Solution reseeded = solution;
  reseeded.seed = solution.seed + 1;
  fs::path script = WriteFile(data.path, "seeded.txt", ScriptOf(reseeded, ""));
  auto run = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--level", "1001", "--script", script.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    GameProcess game(args, data);
    return LastLine(game.ReadAll());
  };
  std::string own = run({});
  EXPECT_EQ(own, run({})) << "one seed, one run";
  EXPECT_EQ(own.rfind("result: ", 0), 0u) << own;
  EXPECT_EQ(run({"--seed", std::to_string(solution.seed)}), WinLine(solution)) << "--seed is over the script's own";
}

TEST(LevelRun, BadInputIsRefusedWithStatusTwoAndSaysWhatIsWrong) {
  DataFolder data("bad-input");
  auto script = [&](const char* name, const char* text) { return WriteFile(data.path, name, text).string(); };
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      // A document that does not load is reported as brimtide-level reports it.
      {{"--level-file", (kFixtures.parent_path().parent_path() / "level" / "NotALevel.json").string()},
       "brimtide: root[0]: unknown object type \"Dragon\""},
      {{"--level-file", (kFixtures.parent_path().parent_path() / "level" / "HugeFan.json").string()},
       "brimtide: root[1]: \"Fan\": \"sx\" is 1E+10, outside 0.05 to 500"},
      {{"--level-file", (data.path / "missing.json").string()}, "missing.json"},
      {{"--level", "9999"}, "there is no level 9999 in the level pack"},
      {{"--level", "1001", "--script", script("a.txt", "press world 1\n")}, "a.txt: line 1: press takes world X Y"},
      {{"--level", "1001", "--script", script("b.txt", "wait 10\n@5 release\n")}, "line 2: @5 goes back in time"},
      {{"--level", "1001", "--script", script("c.txt", "\n# fine\njump 3\n")}, "line 3: unknown input \"jump\""},
      {{"--level", "1001", "--script", script("d.txt", "key Hyper\n")}, "no key is called \"Hyper\""},
      {{"--level", "1001", "--script", script("e.txt", "text \"open\n")}, "a quote is not closed"},
      {{"--script", script("f.txt", "press world 0 0\n")}, "no level to play"},
      {{"--level", "1001", "--script", (data.path / "none.txt").string()}, "none.txt"},
      {{"--replay"}, "--replay needs --level"},
      {{"--level-file", (kFixtures / "DuckFalls.json").string(), "--replay"}, "holds no plan for level DuckFalls"},
      {{"--level", "1001", "--level-file", "x.json"}, "give one"},
      {{"--level", "1001", "--replay", "--script", "x.txt"}, "give one"},
      {{"--level", "1001", "--editor"}, "--editor plays no level"},
      {{"--record", "out.txt"}, "--record needs a level"},
      {{"--level", "1001", "--record", (data.path / "no-such-folder" / "r.txt").string()}, "--record: cannot write"},
      {{"--level"}, "--level needs a level key"},
      {{"--level", "1001", "--seed", "-3"}, "--seed needs a whole number"},
      {{"--level", "1001", "--seed", "4294967296"}, "--seed needs a whole number"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string cmd;
    for (auto& a : args) cmd += a + " ";
    SCOPED_TRACE(cmd);
    GameProcess game(args, data);
    const std::string& out = game.ReadAll();
    EXPECT_EQ(game.ExitCode(), 2) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_EQ(out.find("result:"), std::string::npos) << "a refused run printed a result: " << out;
  }
}

TEST(LevelRun, HelpListsEveryOptionAndVersionNamesTheGame) {
  DataFolder data("help");
  GameProcess help({"--help"}, data);
  const std::string& text = help.ReadAll();
  EXPECT_EQ(help.ExitCode(), 0);
  for (const char* option : {"--headless", "--frames", "--screenshot", "--play", "--touch", "--showcase", "--dev",
                             "--editor", "--verbose", "--level", "--level-file", "--script", "--replay", "--record",
                             "--seed", "--version", "--help"})
    EXPECT_TRUE(std::regex_search(text, std::regex("\n  " + std::string(option) + "[ ,]"))) << option << " is not explained";
  GameProcess version({"--version"}, data);
  EXPECT_TRUE(std::regex_match(LastLine(version.ReadAll()), std::regex(R"(brimtide \d+\.\d+\.\d+)")));
  EXPECT_EQ(version.ExitCode(), 0);
}

}  // namespace
}  // namespace bt::test
