// brimtide-solve: finds, checks and pictures the built-in levels.
//
//   brimtide-solve solve [KEY...] [--max-runs N] [--out FILE] [--fresh] [--jobs N]
//                        [--budget SECONDS]
//   brimtide-solve verify [KEY...] [--solutions FILE]
//   brimtide-solve idle [KEY...] [--seconds S]
//   brimtide-solve play KEY X FRAMES        pour at X for FRAMES and report
//                  [--shot PNG --at S]      or draw the view S seconds in
//   brimtide-solve thumbs [KEY...] [--out DIR]
//   brimtide-solve hints [KEY...] [--check]    hint scripts from the stored plans
//   brimtide-solve difficulty|kinds ...     measures (DifficultyCommand.h)
//
// --levels DIR reads the documents from DIR (a level in the making).
//
// Keys default to every built-in level (1001 to 1020). Levels are read from
// levels/, solutions from levels/solutions.json. Exit 0 when every level
// asked for passed (solve: won with three stars), 1 when one did not, 2 for a
// bad command line, 128 + the signal when SIGTERM, SIGINT or SIGHUP stopped it
// (what was found until then is written first).
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ParseNumber.h"
#include "engine/resources/InstallPaths.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "tools/solver/DifficultyCommand.h"
#include "tools/solver/HintScripts.h"
#include "tools/solver/LevelFiles.h"
#include "tools/solver/LevelRunner.h"
#include "tools/solver/PlanSearch.h"
#include "tools/solver/Processes.h"
#include "tools/solver/StopSignal.h"
#include "tools/solver/Thumbnail.h"

namespace bs = bt::solver;

namespace {

struct Args {
  std::string command;
  std::vector<std::string> keys;
  int maxRuns = 400;
  /// Seconds per level (solve), 0: no limit. Makes the result depend on the
  /// machine; the tests never pass it.
  double budget = 0;
  double idleSeconds = 10;
  std::string out;
  std::string solutions;
  bool verbose = false;
  /// Search without replaying the stored plans (solve).
  bool fresh = false;
  /// Levels solved side by side (solve); 0: one per core this process may use.
  int jobs = 0;
  /// Internal: solve the keys in this process and write only their
  /// solutions to this file (a worker of a parallel solve).
  std::string worker;
};

// The program's own path, for starting workers.
std::string gSelf;

// The folder the level documents are read from (--levels).
std::filesystem::path gLevels;

bt::Result<std::string> Level(const std::string& key) { return bs::ReadLevel(key, gLevels.empty() ? bs::LevelsDir() : gLevels); }

int Usage() {
  std::cerr
      << "usage: brimtide-solve solve|verify|idle|thumbs [KEY...] [options]\n"
         "       brimtide-solve play KEY X FRAMES [--trace] [--shot PNG --at S [--size PX]] [--levels DIR]\n"
         "       brimtide-solve hints [KEY...] [--solutions FILE] [--levels DIR] [--check] [--seeds N] [--sweep]\n"
         "       brimtide-solve difficulty|kinds [KEY...] [options]   (see docs/levels.md)\n"
         "  --max-runs N      most plans tried per level (solve, default 400)\n"
         "  --budget S        also stop a level's search after S seconds (solve; the plan found\n"
         "                    then depends on the machine's speed; default: no limit)\n"
         "  --fresh           search from scratch, without replaying the stored plans (solve)\n"
         "  --jobs N          levels solved side by side (solve, default: one per usable core)\n"
         "  --out PATH        solutions file (solve) or thumbnail folder (thumbs)\n"
         "  --solutions FILE  solutions to replay (verify)\n"
         "  --seconds S       how long to wait without water (idle, default 10)\n"
         "  --levels DIR      read the level documents from DIR instead of levels/\n";
  return 2;
}

bool ParseNumber(const char* text, double& out) {
  return bt::ReadNumber(std::string_view(text), out) == bt::NumberRead::Ok;
}

bool Parse(int argc, char** argv, Args& a) {
  if (argc < 2) return false;
  a.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::string s = argv[i];
    auto value = [&](double& v) { return i + 1 < argc && ParseNumber(argv[++i], v); };
    double v = 0;
    if (s == "--max-runs") {
      if (!value(v) || v < 1 || v > 1e6) return false;
      a.maxRuns = static_cast<int>(v);
    } else if (s == "--budget") {
      if (!value(v) || !(v > 0)) return false;
      a.budget = v;
    } else if (s == "--seconds") {
      if (!value(v) || v <= 0) return false;
      a.idleSeconds = v;
    } else if (s == "--out") {
      if (i + 1 >= argc) return false;
      a.out = argv[++i];
    } else if (s == "--solutions") {
      if (i + 1 >= argc) return false;
      a.solutions = argv[++i];
    } else if (s == "--levels") {
      if (i + 1 >= argc) return false;
      gLevels = argv[++i];
    } else if (s == "--fresh") {
      a.fresh = true;
    } else if (s == "--jobs") {
      if (!value(v) || v < 1 || v > bs::kMaxStoppableChildren) return false;
      a.jobs = static_cast<int>(v);
    } else if (s == "--worker") {
      if (i + 1 >= argc) return false;
      a.worker = argv[++i];
    } else if (s == "--verbose") {
      a.verbose = true;
    } else if (!s.empty() && s[0] == '-') {
      return false;
    } else {
      a.keys.push_back(s);
    }
  }
  if (a.keys.empty() && a.command != "play") a.keys = bs::OfficialKeys();
  return true;
}

std::vector<float> Thresholds(const std::string& key) {
  bt::LevelData data(key, 0);
  return data.StarWaterCount();
}

void PrintSolveHeader() {
  std::printf("%-6s %-4s %9s %5s %8s %5s  plan\n", "level", "won", "particles", "stars", "seconds", "runs");
  std::fflush(stdout);
}

// Searches one level; prints its table row. The solution is set when it won.
bool SolveOne(const Args& a, const std::string& key, const bs::Solutions& stored, bs::Solution& out) {
  auto json = Level(key);
  if (!json) {
    std::cerr << "brimtide-solve: " << json.error() << "\n";
    std::printf("%-6s %-4s %9s %5s %8s %5s  %s\n", key.c_str(), "no", "-", "-", "-", "-", "no level");
    return false;
  }
  bs::SearchOptions o;
  o.maxRuns = a.maxRuns;
  o.budgetSeconds = a.budget;
  if (a.verbose)
    o.onRun = [](const bs::Plan& p, const bs::RunResult& r) {
      std::fprintf(stderr, "  %s -> %s %d (duck moved %.1f)\n", p.Describe().c_str(),
                   r.won ? "won" : (r.failed ? "lost" : "-"), r.particles, r.duckTravel);
    };
  std::vector<float> t = Thresholds(key);
  if (t.size() >= 3) {
    o.threeStarWater = static_cast<int>(t[2]);
    // Three stars is what a good solution earns; stop searching there once
    // the water is well inside the limit.
    o.goodEnough = static_cast<int>(t[2] * 0.6f);
  }
  bs::Plan known;
  if (auto it = stored.find(key); it != stored.end() && !a.fresh) known = it->second.plan;
  bs::SearchOutcome found = bs::SolveLevel(key, *json, o, known);
  if (!found.error.empty()) {
    std::cerr << "brimtide-solve: level " << key << " does not load: " << found.error << "\n";
    std::printf("%-6s %-4s %9s %5s %8s %5s  %s\n", key.c_str(), "no", "-", "-", "-", "-", "does not load");
    std::fflush(stdout);
    return false;
  }
  // A stopped search shows what it had; its plan, when it won, is kept.
  std::string plan = found.won ? found.plan.Describe() : "-";
  if (found.stopped) plan = "(stopped) " + plan;
  std::printf("%-6s %-4s %9d %5d %8.1f %5d  %s\n", key.c_str(), found.won ? "yes" : "no", found.result.particles,
              found.result.stars, found.seconds, found.runs, plan.c_str());
  std::fflush(stdout);
  if (!found.won) return false;
  out = {found.plan, found.result.particles, found.result.stars, found.result.endFrame, o.seed};
  return true;
}

// A search replays the stored plan first, so what it finds is never worse;
// a fresh search did not, and replaces a stored plan only when it beats it,
// or when the stored plan no longer wins what it is stored for (the level
// has changed under it).
bool Keeps(const Args& a, const bs::Solutions& stored, const std::string& key, const bs::Solution& found) {
  auto it = stored.find(key);
  if (!a.fresh || it == stored.end()) return true;
  const bs::Solution& old = it->second;
  auto json = Level(key);
  if (!json) return true;
  bs::RunOptions replay;
  replay.seed = old.seed;
  bs::RunResult again = bs::RunPlan(key, *json, old.plan, replay);
  if (!again.won || again.stars < old.stars) return true;
  if (found.stars != old.stars) return found.stars > old.stars;
  if (found.particles != old.particles) return found.particles < old.particles;
  return found.frame < old.frame;
}

// One worker per core this process may run on (its CPU affinity: under
// `taskset -c 0,1` that is two, whatever the machine has).
int DefaultJobs(size_t levels) {
  cpu_set_t set;
  CPU_ZERO(&set);
  int cores = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 1;
  return std::clamp(cores, 1, std::clamp(static_cast<int>(levels), 1, bs::kMaxStoppableChildren));
}

// Each level in a worker process of its own, at most `jobs` at a time; the
// workers write their solutions apart and this process merges them, so the
// solutions file is written by one process only.
bool SolveInWorkers(const Args& a, const std::filesystem::path& file, int jobs, bs::Solutions& solutions,
                    std::vector<std::string>& rows) {
  std::error_code ec;
  auto dir = std::filesystem::temp_directory_path() / ("brimtide-solve-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::cerr << "brimtide-solve: cannot create " << dir << ": " << ec.message() << "\n";
    return false;
  }
  std::vector<bs::ProcessJob> work;
  for (const std::string& key : a.keys) {
    bs::ProcessJob job;
    job.argv = {gSelf, "solve", key, "--max-runs", std::to_string(a.maxRuns), "--out", file.string(), "--worker",
                (dir / (key + ".json")).string()};
    if (a.budget > 0) job.argv.insert(job.argv.end(), {"--budget", std::to_string(a.budget)});
    if (a.fresh) job.argv.push_back("--fresh");
    if (a.verbose) job.argv.push_back("--verbose");
    if (!gLevels.empty()) job.argv.insert(job.argv.end(), {"--levels", gLevels.string()});
    job.output = dir / (key + ".txt");
    work.push_back(std::move(job));
  }
  std::vector<int> codes = bs::RunProcesses(work, jobs);
  bool allThreeStars = true;
  for (size_t i = 0; i < a.keys.size(); ++i) {
    const std::string& key = a.keys[i];
    auto text = bs::ReadText(work[i].output);
    std::string row = text ? *text : std::string();
    // The worker's table row comes after its header line.
    if (auto nl = row.find('\n'); nl != std::string::npos) row = row.substr(nl + 1);
    while (!row.empty() && row.back() == '\n') row.pop_back();
    auto found = bs::ReadSolutions(dir / (key + ".json"));
    if (found && found->count(key)) solutions[key] = found->at(key);
    if (codes[i] != 0) allThreeStars = false;
    if (codes[i] == bs::kNotStarted && bs::StopRequested()) row = key + "    not searched (stopped)";
    else if (codes[i] != 0 && codes[i] != 1 && !(bs::StopRequested() && !row.empty()))
      row = key + "    worker ended with code " + std::to_string(codes[i]);
    rows.push_back(row);
  }
  std::filesystem::remove_all(dir, ec);
  return allThreeStars;
}

// The exit status: a stop signal's status when one came, else 0 or 1.
int Status(bool ok) {
  if (bs::StopRequested()) {
    std::cerr << "brimtide-solve: stopped by signal " << bs::StopSignal() << "\n";
    return bs::StopExitCode();
  }
  return ok ? 0 : 1;
}

// An installed copy never writes into the installed data folder (it belongs
// to the package) nor into the tree it was built from: it needs --out.
bool RefusedInstalledDefault(const Args& a) {
  if (!a.out.empty() || !bt::InstallPaths::DataDir()) return false;
  std::cerr << "brimtide-solve: " << a.command << " writes into the installed data folder by default; give --out PATH\n";
  return true;
}

int Solve(const Args& a) {
  if (RefusedInstalledDefault(a)) return 2;
  std::filesystem::path file = a.out.empty() ? bs::LevelsDir() / "solutions.json" : std::filesystem::path(a.out);
  auto stored = bs::ReadSolutions(file);
  if (!stored) {
    std::cerr << "brimtide-solve: " << stored.error() << "\n";
    return 1;
  }
  bs::Solutions solutions = *stored;
  int jobs = a.jobs > 0 ? a.jobs : DefaultJobs(a.keys.size());
  if (!a.worker.empty()) jobs = 1;
  bool allThreeStars = true;
  if (jobs > 1 && a.keys.size() > 1) {
    std::vector<std::string> rows;
    allThreeStars = SolveInWorkers(a, file, jobs, solutions, rows);
    PrintSolveHeader();
    for (const std::string& row : rows) std::printf("%s\n", row.c_str());
  } else {
    PrintSolveHeader();
    bs::Solutions mine;
    for (const std::string& key : a.keys) {
      if (bs::StopRequested()) break;
      bs::Solution s;
      bool won = SolveOne(a, key, solutions, s);
      if (won && Keeps(a, solutions, key, s)) {
        solutions[key] = s;
        mine[key] = s;
      }
      if (!won || s.stars < 3) allThreeStars = false;
      // A worker hands back its own levels; otherwise each win is kept at once.
      auto written = a.worker.empty() ? (mine.count(key) ? bs::WriteSolutions(file, solutions) : bt::Result<bool>(true))
                                      : bs::WriteSolutions(a.worker, mine);
      if (!written) {
        std::cerr << "brimtide-solve: " << written.error() << "\n";
        return 1;
      }
    }
    return Status(allThreeStars);
  }
  auto written = bs::WriteSolutions(file, solutions);
  if (!written) {
    std::cerr << "brimtide-solve: " << written.error() << "\n";
    return 1;
  }
  return Status(allThreeStars);
}

int Verify(const Args& a) {
  std::filesystem::path file = a.solutions.empty() ? bs::LevelsDir() / "solutions.json" : std::filesystem::path(a.solutions);
  auto stored = bs::ReadSolutions(file);
  if (!stored) {
    std::cerr << "brimtide-solve: " << stored.error() << "\n";
    return 1;
  }
  bool ok = true;
  std::printf("%-6s %-4s %9s %5s %6s\n", "level", "won", "particles", "stars", "frame");
  for (const std::string& key : a.keys) {
    if (bs::StopRequested()) break;
    auto it = stored->find(key);
    auto json = Level(key);
    if (it == stored->end() || !json) {
      std::printf("%-6s no solution or no level\n", key.c_str());
      ok = false;
      continue;
    }
    bs::RunOptions ro;
    ro.seed = it->second.seed ? it->second.seed : bs::kDefaultSeed;
    bs::RunResult r = bs::RunPlan(key, *json, it->second.plan, ro);
    if (r.stopped) break;
    if (!r.error.empty()) {
      std::cerr << "brimtide-solve: level " << key << " does not load: " << r.error << "\n";
      std::printf("%-6s does not load\n", key.c_str());
      ok = false;
      continue;
    }
    std::printf("%-6s %-4s %9d %5d %6d\n", key.c_str(), r.won ? "yes" : "no", r.particles, r.stars, r.endFrame);
    std::fflush(stdout);
    if (!r.won || r.stars < 3) ok = false;
  }
  return Status(ok);
}

int Idle(const Args& a) {
  bool ok = true;
  for (const std::string& key : a.keys) {
    if (bs::StopRequested()) break;
    auto json = Level(key);
    if (!json) {
      std::cerr << "brimtide-solve: " << json.error() << "\n";
      ok = false;
      continue;
    }
    bs::Plan wait;
    wait.steps = {bs::PlanStep::Wait(static_cast<int>(a.idleSeconds * 60))};
    bs::RunOptions ro;
    ro.settleFrames = 0;
    bs::RunResult r = bs::RunPlan(key, *json, wait, ro);
    if (r.stopped) break;
    if (!r.error.empty()) {
      std::cerr << "brimtide-solve: level " << key << " does not load: " << r.error << "\n";
      std::printf("%-6s does not load\n", key.c_str());
      ok = false;
      continue;
    }
    std::printf("%-6s %s\n", key.c_str(), r.won ? "WON WITHOUT WATER" : (r.failed ? "lost without water" : "waits"));
    std::fflush(stdout);
    if (r.won) ok = false;
  }
  return Status(ok);
}

// Where the duck is every half second while the plan plays (level authoring).
void TraceDuck(const std::string& key, const std::string& json, const bs::Plan& plan) {
  bs::LevelSession s(key, json);
  if (!s.LoadError().empty()) return;  // the run after the trace says why
  int holdFrames = plan.steps.size() > 1 ? plan.steps[1].frames : 0;
  s.Press({plan.steps[0].x, plan.steps[0].y});
  for (int f = 0; f < holdFrames + 600 && !s.Won() && !s.Failed() && !bs::StopRequested(); ++f) {
    if (f == holdFrames) s.Release();
    s.RunFrames(1);
    if (f % 30 == 0) {
      bt::Node* duck = s.Stage() ? s.Stage()->GameObjParent->FindChild("Duck") : nullptr;
      if (duck)
        std::printf("  %5.2fs duck (%.2f, %.2f) water %d\n", f / 60.0, duck->Position().x, duck->Position().y,
                    s.Particles());
      std::fflush(stdout);
    }
  }
}

// A picture of the pour at a moment of the run (level authoring: where the
// duck and the water are when a plan goes wrong).
int Shoot(const std::string& key, const std::string& json, float x, int holdFrames, double atSeconds,
          const std::filesystem::path& file, int size) {
  bs::LevelSession s(key, json);
  if (!s.LoadError().empty()) {
    std::cerr << "brimtide-solve: level " << key << " does not load: " << s.LoadError() << "\n";
    return 1;
  }
  int at = static_cast<int>(atSeconds * 60);
  s.Press({x, 16});
  for (int f = 0; f < at; ++f) {
    if (bs::StopRequested()) return Status(false);
    if (f == holdFrames) s.Release();
    s.RunFrames(1);
  }
  auto done = bs::SaveCameraPicture(file, size);
  if (!done) {
    std::cerr << "brimtide-solve: " << done.error() << "\n";
    return 1;
  }
  std::printf("%s\n", file.string().c_str());
  return 0;
}

int Play(int argc, char** argv) {
  bool trace = false;
  std::string shot;
  double at = 0, size = bs::kThumbnailSize;
  for (int i = 5; i < argc; ++i) {
    std::string o = argv[i];
    if (o == "--levels" && i + 1 < argc) gLevels = argv[++i];
    else if (o == "--trace") trace = true;
    else if (o == "--shot" && i + 1 < argc) shot = argv[++i];
    else if (o == "--at" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], at) || !(at >= 0) || at > 3600) return Usage();
    } else if (o == "--size" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], size) || !(size >= 64) || size > 2048) return Usage();
    } else return Usage();
  }
  if (argc < 5) return Usage();
  std::string key = argv[2];
  double x = 0, frames = 0;
  // At most an hour of pouring; a count past that is a typing error.
  if (!ParseNumber(argv[3], x) || !std::isfinite(x) || !ParseNumber(argv[4], frames) || !(frames >= 0) ||
      frames > 60 * 3600)
    return Usage();
  auto json = Level(key);
  if (!json) {
    std::cerr << "brimtide-solve: " << json.error() << "\n";
    return 1;
  }
  bs::Plan plan;
  plan.steps = {bs::PlanStep::Press(static_cast<float>(x), 16), bs::PlanStep::Hold(static_cast<int>(frames)),
                bs::PlanStep::Release()};
  if (!shot.empty()) return Shoot(key, *json, static_cast<float>(x), static_cast<int>(frames), at, shot,
                                     static_cast<int>(size));
  if (trace) TraceDuck(key, *json, plan);
  bs::RunResult r = bs::RunPlan(key, *json, plan);
  if (!r.error.empty()) {
    std::cerr << "brimtide-solve: level " << key << " does not load: " << r.error << "\n";
    return 1;
  }
  if (r.stopped) {
    std::printf("%s: stopped at frame %d, %d particles so far\n", key.c_str(), r.frames, r.particles);
    std::fflush(stdout);
    return Status(false);
  }
  std::printf("%s: %s, %d particles, %d stars, frame %d\n", key.c_str(),
              r.won ? "won" : (r.failed ? "lost" : "not won"), r.particles, r.stars, r.endFrame);
  return r.won ? 0 : 1;
}

int Thumbs(const Args& a) {
  if (RefusedInstalledDefault(a)) return 2;
  std::filesystem::path dir =
      a.out.empty() ? std::filesystem::path(BRIMTIDE_SOURCE_ASSETS) / "LevelConfig" / "LevelTexture" : std::filesystem::path(a.out);
  bool ok = true;
  for (const std::string& key : a.keys) {
    if (bs::StopRequested()) break;
    auto json = Level(key);
    auto done = json ? bs::RenderThumbnail(key, *json, dir / (key + ".png")) : bt::Result<bool>::Fail(json.error());
    if (!done) {
      std::cerr << "brimtide-solve: " << done.error() << "\n";
      ok = false;
      continue;
    }
    std::printf("%s\n", (dir / (key + ".png")).string().c_str());
  }
  return Status(ok);
}

}  // namespace

int main(int argc, char** argv) {
  bs::InstallStopHandlers();
  Args a;
  gSelf = bs::SelfPath(argv[0]).string();
  if (argc >= 2 && std::string(argv[1]) == "play") return Play(argc, argv);
  if (argc >= 2 && std::string(argv[1]) == "hints") return bs::HintsCommand(argc, argv);
  if (argc >= 2 && std::string(argv[1]) == "difficulty") return bs::DifficultyCommand(argc, argv, gSelf);
  if (argc >= 2 && std::string(argv[1]) == "kinds") return bs::KindsCommand(argc, argv);
  if (!Parse(argc, argv, a)) return Usage();
  bt::Log::SetEnabled(a.verbose);
  if (a.verbose) bt::Log::AddTerminalSink();
  if (a.command == "solve") return Solve(a);
  if (a.command == "verify") return Verify(a);
  if (a.command == "idle") return Idle(a);
  if (a.command == "thumbs") return Thumbs(a);
  return Usage();
}
