// brimtide-solve stops on SIGTERM, SIGINT and SIGHUP (a CI timeout, Ctrl-C, a
// closed terminal): between frames, its workers with it, what it found kept,
// with the status 128 + the signal. Each case starts the real binary, waits
// until it is at work, signals it and waits for it to end; the waits end on
// events (output seen, the standard error closed by every process that held
// it), and the hang guard only stops a solver that ignores the signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestEngine.h"
#include "tools/solver/LevelFiles.h"
#include "tools/solver/LevelRunner.h"

extern char** environ;

namespace bt::solver {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kHangGuard = std::chrono::seconds(120);

// The solver with its standard error on a pipe and its standard output in a file.
struct Solver {
  pid_t pid = -1;
  int err = -1;
  std::string errText;

  Solver(const std::vector<std::string>& args, const std::filesystem::path& out) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    // Whatever the test runner ignores or blocks, the solver starts as from
    // a terminal.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t signals, none;
    sigemptyset(&signals);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, s);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &signals);
    posix_spawnattr_setsigmask(&attr, &none);
    // A group of its own, so a failed case can end its workers too.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    std::vector<std::string> all = {BRIMTIDE_SOLVE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(fds[1]);
    err = fds[0];
  }
  ~Solver() {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(-pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (err >= 0) close(err);
  }

  // Reads the standard error until `text` shows (true) or it closes.
  bool ReadUntil(const std::string& text) {
    auto guard = Clock::now() + kHangGuard;
    while (errText.find(text) == std::string::npos) {
      if (!ReadSome(guard)) return false;
    }
    return true;
  }
  // Reads the standard error until every process holding it has ended.
  bool ReadToEnd() {
    auto guard = Clock::now() + kHangGuard;
    while (ReadSome(guard)) {
    }
    return Clock::now() < guard;
  }
  // The exit status; -1 when it was still running at the hang guard.
  int Wait() {
    auto guard = Clock::now() + kHangGuard;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() >= guard) return -1;
      usleep(10 * 1000);
    }
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  bool ReadSome(Clock::time_point guard) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(guard - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{err, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char buf[4096];
    ssize_t n = read(err, buf, sizeof(buf));
    if (n <= 0) return false;
    errText.append(buf, static_cast<size_t>(n));
    return true;
  }
};

std::string Text(const std::filesystem::path& file) {
  auto t = ReadText(file);
  return t ? *t : std::string();
}

void Write(const std::filesystem::path& file, const std::string& text) {
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_TRUE(f) << file;
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

// The duck shut in a box the water never enters: no plan wins, so neither a
// pour nor a search ends by itself for minutes.
constexpr const char* kShutInDuck = R"({"tutorialHint":"","root":[
{"sx":30,"sy":0.6,"r":0,"px":0,"py":-2,"prefabType":"","type":"Primitives"},
{"sx":30,"sy":0.6,"r":0,"px":0,"py":4,"prefabType":"","type":"Primitives"},
{"sx":0.6,"sy":6.6,"r":0,"px":-3,"py":1,"prefabType":"Wall","type":"Primitives"},
{"sx":0.6,"sy":6.6,"r":0,"px":3,"py":1,"prefabType":"Wall","type":"Primitives"},
{"sx":1.5,"sy":1.5,"r":0,"px":0,"py":-0.8,"prefabType":"","type":"Duck"},
{"sx":1.6,"sy":1.6,"r":0,"px":0,"py":-9,"prefabType":"","type":"Bathtub"}]})";

class SolverStop : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDir("solver-stop");
    for (const char* key : {"1001", "1002", "1003"}) Write(dir_ / (std::string(key) + ".json"), kShutInDuck);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

// A pour of an hour of frames: only a stop ends it early.
TEST_P(SolverStop, PlayStopsBetweenFrames) {
  const int signal = GetParam();
  Solver play({"play", "1001", "0", "216000", "--trace", "--levels", dir_.string()}, dir_ / "out.txt");
  ASSERT_GT(play.pid, 0);
  // The trace's first line comes only after the level has loaded and begun.
  auto guard = Clock::now() + kHangGuard;
  while (Text(dir_ / "out.txt").find("duck") == std::string::npos) {
    ASSERT_EQ(waitpid(play.pid, nullptr, WNOHANG), 0) << "ended before it was signalled: " << play.errText;
    ASSERT_LT(Clock::now(), guard) << "no trace";
    usleep(10 * 1000);
  }
  kill(play.pid, signal);
  EXPECT_TRUE(play.ReadToEnd());
  EXPECT_EQ(play.Wait(), 128 + signal) << play.errText;
  EXPECT_NE(play.errText.find("stopped by signal"), std::string::npos) << play.errText;
  EXPECT_NE(Text(dir_ / "out.txt").find("1001: stopped at frame"), std::string::npos) << Text(dir_ / "out.txt");
}

// Three levels in two workers: the stop reaches both, they end (the standard
// error they share closes), the third level never starts, and the first
// process still writes its table and a sound solutions file.
TEST_P(SolverStop, SolveStopsItsWorkersAndKeepsWhatItFound) {
  const int signal = GetParam();
  std::filesystem::path solutions = dir_ / "solutions.json";
  Solver solve({"solve", "1001", "1002", "1003", "--fresh", "--jobs", "2", "--max-runs", "100000", "--verbose",
                "--out", solutions.string(), "--levels", dir_.string()},
               dir_ / "table.txt");
  ASSERT_GT(solve.pid, 0);
  ASSERT_TRUE(solve.ReadUntil(" -> ")) << "no run reported: " << solve.errText;  // a worker is searching
  kill(solve.pid, signal);
  EXPECT_TRUE(solve.ReadToEnd()) << "a worker outlived the stop";
  EXPECT_EQ(solve.Wait(), 128 + signal) << solve.errText;

  std::string table = Text(dir_ / "table.txt");
  EXPECT_NE(table.find("level  won"), std::string::npos) << table;
  EXPECT_NE(table.find("1001   no"), std::string::npos) << table;
  EXPECT_NE(table.find("1003    not searched (stopped)"), std::string::npos) << table;
  auto kept = ReadSolutions(solutions);
  EXPECT_TRUE(kept) << kept.error();
}

INSTANTIATE_TEST_SUITE_P(Signals, SolverStop, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "TERM" : info.param == SIGINT ? "INT" : "HUP");
                         });

TEST(SolverLoadErrors, PlayAndSolveSayWhyADocumentDoesNotLoad) {
  auto dir = test::MakeTempDir("solver-bad-level");
  {
    std::FILE* f = std::fopen((dir / "1001.json").c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("{\"objs\": [", f);
    std::fclose(f);
  }
  for (std::vector<std::string> args : {std::vector<std::string>{"play", "1001", "0", "60"},
                                        std::vector<std::string>{"solve", "1001", "--fresh", "--out"}}) {
    if (args[0] == "solve") args.push_back((dir / "solutions.json").string());
    args.insert(args.end(), {"--levels", dir.string()});
    Solver run(args, dir / "out.txt");
    ASSERT_GT(run.pid, 0);
    EXPECT_TRUE(run.ReadToEnd());
    EXPECT_EQ(run.Wait(), 1) << args[0];
    EXPECT_NE(run.errText.find("level 1001 does not load: level document is not valid JSON"), std::string::npos)
        << args[0] << ": " << run.errText;
    EXPECT_EQ(Text(dir / "out.txt").find("0 particles"), std::string::npos) << Text(dir / "out.txt");
  }
  std::filesystem::remove_all(dir);
}

// A stored plan that no longer wins its level (the level changed under it)
// is replaced by what a fresh search finds, however little water it claims.
TEST(SolverFresh, AStoredPlanThatNoLongerWinsIsReplaced) {
  auto dir = test::MakeTempDir("solver-fresh");
  auto level = ReadLevel("1001");
  ASSERT_TRUE(level) << level.error();
  Write(dir / "1001.json", *level);
  Write(dir / "solutions.json",
        "{\n  \"1001\": {\"particles\": 1, \"stars\": 3, \"frame\": 10, \"seed\": 12345,\n"
        "    \"plan\": [{\"op\":\"press\",\"x\":14.0,\"y\":16.0},{\"frames\":1,\"op\":\"hold\"},"
        "{\"op\":\"release\"}]}\n}\n");
  Solver solve({"solve", "1001", "--fresh", "--jobs", "1", "--max-runs", "60", "--out", (dir / "solutions.json").string(),
                "--levels", dir.string()},
               dir / "table.txt");
  ASSERT_GT(solve.pid, 0);
  EXPECT_TRUE(solve.ReadToEnd());
  EXPECT_EQ(solve.Wait(), 0) << solve.errText << Text(dir / "table.txt");
  auto kept = ReadSolutions(dir / "solutions.json");
  ASSERT_TRUE(kept) << kept.error();
  ASSERT_EQ(kept->count("1001"), 1u);
  EXPECT_GT(kept->at("1001").particles, 1) << "the dead plan was kept";
  RunOptions replay;
  replay.seed = kept->at("1001").seed;
  RunResult again = RunPlan("1001", *level, kept->at("1001").plan, replay);
  EXPECT_TRUE(again.won);
  EXPECT_EQ(again.stars, 3);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bt::solver
