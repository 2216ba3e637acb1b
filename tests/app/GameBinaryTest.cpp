// The game binary as it is started from a terminal, a script or a service
// manager: option values it must refuse, the stop signals it must obey, and
// the profile it must neither lose (a kill right after a win) nor touch when
// it is damaged.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/Image.h"
#include "engine/store/KeyValueStore.h"
#include "tests/app/GameProcess.h"
#include "tests/support/TestEngine.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

// The profile as a fresh start of the game would find it on disk.
std::unique_ptr<KeyValueStore> ProfileOnDisk(const fs::path& dataDir) {
  auto r = KeyValueStore::Open(dataDir / "profile.db");
  EXPECT_TRUE(r.ok()) << r.error();
  return r.ok() ? std::move(r.value()) : nullptr;
}

TEST(GameBinary, BadOptionValuesAreRefusedWithStatusTwoNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* named;  // the message must name this
  } cases[] = {
      {{"--headless", "--frames", "2147483648"}, "--frames"},  // once ran 120 frames without a word
      {{"--headless", "--frames", "-1"}, "--frames"},
      {{"--headless", "--frames", "12x"}, "--frames"},
      {{"--headless", "--frames", ""}, "--frames"},
      {{"--headless", "--frames"}, "--frames"},
      {{"--headless", "--touch", "5"}, "--touch"},  // once accepted as the point 5,0
      {{"--headless", "--touch", "300,"}, "--touch"},
      {{"--headless", "--touch", "300,7e2"}, "--touch"},
      {{"--headless", "--touch", "nan,700"}, "--touch"},
      {{"--headless", "--touch", "-1,700"}, "--touch"},
      {{"--headless", "--touch", "5000,700", "--frames", "1"}, "off the screen"},
      {{"--headless", "--screenshot"}, "--screenshot"},
      {{"--headless", "--editor", "--levels"}, "--levels"},
      {{"--headless", "--levels", "levels/"}, "--editor"},  // a level folder means nothing to the game
      {{"--headless", "--speed", "2"}, "--speed"},
      {{"--headless", "--size", "1280"}, "--size"},
      {{"--headless", "--size", "1280x"}, "--size"},
      {{"--headless", "--size", "0x720"}, "--size"},
      {{"--headless", "--size", "1280x720x2"}, "--size"},
      {{"--headless", "--size", "99999x720"}, "--size"},
      {{"--headless", "--size"}, "--size"},
      {{"--headless", "--size", "300x400", "--touch", "350,10", "--frames", "1"}, "off the screen"},
  };
  DataFolder data("game-options");
  for (const Case& c : cases) {
    std::string line;
    for (auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    GameProcess game(c.args, data);
    ASSERT_TRUE(game.Started());
    const std::string& out = game.ReadAll();
    EXPECT_EQ(game.ExitCode(), 2);
    EXPECT_NE(out.find(c.named), std::string::npos) << out;
  }
  // Well-formed values still run.
  GameProcess good({"--headless", "--frames", "3", "--touch", "300.5,700"}, data);
  EXPECT_EQ(good.ExitCode(), 0) << good.ReadAll();
  GameProcess editor({"--headless", "--editor", "--levels", (data.path / "levels").string(), "--frames", "3"}, data);
  EXPECT_EQ(editor.ExitCode(), 0) << editor.ReadAll();
}

TEST(GameBinary, SizeSetsTheHeadlessScreenAndTheScreenshot) {
  DataFolder data("game-size");
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{450, 1000}}) {
    fs::path shot = data.path / ("shot-" + std::to_string(w) + ".png");
    GameProcess game({"--headless", "--size", std::to_string(w) + "x" + std::to_string(h), "--frames", "3",
                      "--screenshot", shot.string()},
                     data);
    ASSERT_EQ(game.ExitCode(), 0) << game.ReadAll();
    auto img = Image::Load(shot);
    ASSERT_TRUE(img.ok()) << img.error();
    EXPECT_EQ(img->width(), w);
    EXPECT_EQ(img->height(), h);
  }
}

TEST(GameBinary, StopSignalsEndTheRunAtTheNextFrameAndSaveTheProfile) {
  struct Mode {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> env;
  } modes[] = {
      // Far more frames than the test would ever wait for.
      {"headless", {"--headless", "--play", "--verbose", "--frames", "2147483647"}, {}},
      // A window on SDL's dummy video driver: the windowed loop, in real time, with no X server.
      {"windowed", {"--play", "--verbose"}, {"DISPLAY=:none", "SDL_VIDEODRIVER=dummy"}},
  };
  for (const Mode& mode : modes) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(std::string(mode.name) + ", " + strsignal(sig));
      DataFolder data("game-signal");
      GameProcess game(mode.args, data, mode.env);
      ASSERT_TRUE(game.Started());
      // The level is up and its play counted (held unsaved until the game stops).
      ASSERT_TRUE(game.ReadUntil("levelStart")) << game.ReadAll();
      ASSERT_EQ(kill(game.Pid(), sig), 0);
      const std::string& out = game.ReadAll();
      int status = game.Wait();
      ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal instead of stopping: " << out;
      EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
      EXPECT_NE(out.find("progress saved"), std::string::npos) << out;
      auto profile = ProfileOnDisk(data);
      ASSERT_TRUE(profile);
      EXPECT_EQ(profile->GetInt("LSPlayLevelCount_1001"), 1) << "the shutdown did not save the store";
      EXPECT_EQ(profile->GetString("LatelyLevelName"), "1001");
    }
  }
}

TEST(GameBinary, AWinSurvivesTheGameBeingKilledRightAfterIt) {
  DataFolder data("game-win-kill");
  // The finger held behind the duck of the first level carries it into the tub.
  GameProcess game({"--headless", "--play", "--verbose", "--touch", "282,512", "--frames", "2147483647"}, data);
  ASSERT_TRUE(game.Started());
  ASSERT_TRUE(game.ReadUntil("level 1001 won")) << game.ReadAll();
  // Killed at once: within the result's two seconds or just after it opened,
  // with no clean shutdown either way.
  ASSERT_EQ(kill(game.Pid(), SIGKILL), 0);
  int status = game.Wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  auto profile = ProfileOnDisk(data);
  ASSERT_TRUE(profile);
  std::string passes = profile->GetString("PassLevelName");
  EXPECT_EQ(passes.rfind("1001,", 0), 0u) << passes;
  EXPECT_NE(passes.rfind("1001,0", 0), 0u) << "the win was lost: " << passes;
  EXPECT_EQ(profile->GetString("MaxPassName"), "1002");
  EXPECT_GT(profile->GetInt("MaxStarNum"), 0);
}

TEST(GameBinary, ADamagedProfileIsReportedAndLeftByteForByte) {
  DataFolder data("game-damaged");
  const std::string damaged = std::string("SQLite format 3") + std::string(4000, '\xA5');
  {
    std::ofstream out(data.path / "profile.db", std::ios::binary);
    out << damaged;
  }
  struct Start {
    std::vector<std::string> args;
    const char* says;
  } starts[] = {
      {{"--headless", "--frames", "30"}, "progress cannot be saved"},
      {{"--headless", "--editor", "--frames", "30"}, "the editor's settings cannot be saved"},
  };
  for (const Start& start : starts) {
    GameProcess game(start.args, data);
    const std::string& out = game.ReadAll();
    EXPECT_EQ(game.ExitCode(), 0) << out;
    EXPECT_NE(out.find(start.says), std::string::npos) << out;
    EXPECT_EQ(ReadFileBytes(data.path / "profile.db"), damaged);
  }
}

}  // namespace
}  // namespace bt::test
