// The solver's own tools: the runs it learns from (water per pour, how far
// the duck went) and the worker processes that solve levels side by side.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "level/LevelData.h"
#include "tools/solver/HintScripts.h"
#include "tools/solver/LevelFiles.h"
#include "tools/solver/LevelRunner.h"
#include "tools/solver/PlanSearch.h"
#include "tools/solver/Processes.h"

namespace bt::solver {
namespace {

Plan Pour(float x, int frames) {
  Plan plan;
  plan.steps = {PlanStep::Press(x, 16), PlanStep::Hold(frames), PlanStep::Release()};
  return plan;
}

TEST(LevelSolverRuns, APourOnTheDuckMovesItAndWaitingDoesNot) {
  auto json = ReadLevel("1001");
  ASSERT_TRUE(json) << json.error();
  // Level 1: pouring left of the duck washes it down into the tub.
  RunResult onDuck = RunPlan("1001", *json, Pour(-9, 174));
  EXPECT_TRUE(onDuck.won);
  EXPECT_GT(onDuck.duckTravel, 3.0f);
  // Without water the duck stays where it stands.
  Plan wait;
  wait.steps = {PlanStep::Wait(5 * 60)};
  RunResult idle = RunPlan("1001", *json, wait);
  EXPECT_FALSE(idle.won);
  EXPECT_LT(idle.duckTravel, 0.25f);
}

TEST(LevelSolverRuns, APourOfTheFramesForSomeWaterEmitsAboutThatMuch) {
  auto json = ReadLevel("1018");
  ASSERT_TRUE(json) << json.error();
  for (int water : {25, 100, 300}) {
    RunResult r = RunPlan("1018", *json, Pour(12, PourFramesFor(water)));
    EXPECT_NEAR(r.particles, water, water / 10 + 3) << water;
  }
}

// The balloon level: whatever time its hint script taps at (the script is
// made from the last plan stored, so a better plan moves it), a search from
// scratch within the runs the level tests give it still wins with three
// stars, and the plan it found replays. The tap point is the level's.
TEST(LevelSolverSearch, FindsThreeStarsWhateverTimeTheHintScriptTapsAt) {
  const std::string key = "1016";
  auto json = ReadLevel(key);
  ASSERT_TRUE(json) << json.error();
  auto taps = ReadHintTaps(*json);
  ASSERT_TRUE(taps) << taps.error();
  ASSERT_EQ(taps->size(), 1u);
  const Vec2 balloon = taps->front().at;
  LevelData data(key, 0);
  ASSERT_GE(data.StarWaterCount().size(), 3u);
  SearchOptions o;
  o.maxRuns = 60;
  o.threeStarWater = static_cast<int>(data.StarWaterCount()[2]);
  o.goodEnough = o.threeStarWater * 6 / 10;
  for (float seconds : {0.0f, 1.0f, 3.67f, 9.0f}) {
    char script[64];
    std::snprintf(script, sizeof script, "%g:(%g,%g)", seconds, balloon.x, balloon.y);
    auto level = WithHintScript(*json, script);
    ASSERT_TRUE(level) << level.error();
    SearchOutcome found = SolveLevel(key, *level, o);
    EXPECT_TRUE(found.won) << script;
    EXPECT_EQ(found.result.stars, 3) << script << ": " << found.plan.Describe();
    EXPECT_LE(found.runs, 60);
    RunResult again = RunPlan(key, *level, found.plan);
    EXPECT_TRUE(again.won && again.stars == 3) << script << ": " << found.plan.Describe();
  }
}

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LevelSolverWorkers, JobsRunToTheEndAndReportTheirCodesAndOutputInJobOrder) {
  auto dir = std::filesystem::temp_directory_path() / ("brimtide-workers-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::vector<ProcessJob> jobs;
  for (int i = 0; i < 5; ++i)
    jobs.push_back({{"/bin/sh", "-c", "sleep 0.0" + std::to_string(5 - i) + "; echo job" + std::to_string(i) +
                                          "; exit " + std::to_string(i)},
                    dir / ("job" + std::to_string(i) + ".txt")});
  jobs.push_back({{"/bin/sh", "-c", "kill -9 $$"}, dir / "killed.txt"});
  jobs.push_back({{(dir / "no-such-program").string()}, dir / "missing.txt"});

  std::vector<int> codes = RunProcesses(jobs, 2);
  ASSERT_EQ(codes.size(), jobs.size());
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(codes[static_cast<size_t>(i)], i);
    EXPECT_EQ(Contents(jobs[static_cast<size_t>(i)].output), "job" + std::to_string(i) + "\n");
  }
  EXPECT_EQ(codes[5], 128 + 9) << "a killed worker is not a success";
  EXPECT_NE(codes[6], 0) << "a worker that never ran is not a success";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bt::solver
