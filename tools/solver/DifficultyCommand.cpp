/*
 * Runs the measuring commands from the command line. The difficulty command loads the levels and
 * their stored plans, then either measures them one after another in this process or starts copies
 * of the program that each take a share of the work. Such a copy goes through the same argument
 * parsing and level loading, writes its share as JSON and prints no table. The first process
 * merges those files into one record per level, then prints the table, the summary and the
 * problems. The kinds command is separate and lists which levels use which object kinds.
 */
#include "tools/solver/DifficultyCommand.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/ParseNumber.h"
#include "level/LevelData.h"
#include "tools/solver/Difficulty.h"
#include "tools/solver/LevelFiles.h"
#include "tools/solver/ObjectKinds.h"
#include "tools/solver/Processes.h"
#include "tools/solver/StopSignal.h"

namespace bt::solver {

namespace {

// Random pours one worker plays: a level's tries are shared out in spans
// of this many, so a few levels still keep every worker busy.
constexpr int kPoursPerWorker = 50;

// Serves both the command a user types and the one a worker is started with. A non-empty `worker`
// makes the process a worker; `part`, `from` and `to` matter only then.
struct DifficultyArgs {
  std::vector<std::string> keys;
  int tries = 200;
  uint32_t seed = 1;
  int maxRuns = 120;
  // 0 means not given: the count then comes from DefaultJobs.
  int jobs = 0;
  /// Print every pour after the table.
  bool listPours = false;
  std::filesystem::path levels;
  std::filesystem::path solutions;
  // A worker's share: "least" or "pours" [from, to), written to `worker`.
  std::string part;
  int from = 0, to = 0;
  std::string worker;
};

int DifficultyUsage() {
  std::cerr << "usage: brimtide-solve difficulty [KEY...] [--tries N] [--seed S] [--max-runs M] [--jobs J]\n"
               "                                 [--pours] [--levels DIR] [--solutions FILE]\n"
               "  --tries N         random pours per level (default 200)\n"
               "  --seed S          seed of the random pours (default 1)\n"
               "  --max-runs M      most plans played looking for the least water (default 120)\n"
               "  --jobs J          worker processes (default: one per usable core)\n"
               "  --pours           also list every random pour and how it ended\n"
               "  --solutions FILE  stored plans the least-water search starts from\n"
               "                    (default: solutions.json beside the levels)\n";
  return 2;
}

// `out` is written only on success, so a refused number leaves the caller's value alone.
bool Whole(const char* text, long lo, long hi, long& out) {
  std::optional<long> v = ParseNumberIn(std::string_view(text), lo, hi);
  if (v) out = *v;
  return v.has_value();
}

// Starts at argv[2], since argv[1] is the command's name. An option that lacks its value falls
// through to the test for a leading '-' or fails in `number`, and both end in the usage text. When
// an option is repeated, the last one counts.
bool ParseDifficulty(int argc, char** argv, DifficultyArgs& a) {
  for (int i = 2; i < argc; ++i) {
    std::string s = argv[i];
    bool more = i + 1 < argc;
    long v = 0;
    // `more` is tested first, so argv is not read past its end. On success `v` holds the number,
    // already within the range that the following cast needs.
    auto number = [&](long lo, long hi) { return more && Whole(argv[++i], lo, hi, v); };
    if (s == "--tries") {
      if (!number(1, 1000000)) return false;
      a.tries = static_cast<int>(v);
    } else if (s == "--seed") {
      if (!number(0, 0xFFFFFFFFL)) return false;
      a.seed = static_cast<uint32_t>(v);
    } else if (s == "--max-runs") {
      if (!number(1, 1000000)) return false;
      a.maxRuns = static_cast<int>(v);
    } else if (s == "--jobs") {
      if (!number(1, kMaxStoppableChildren)) return false;
      a.jobs = static_cast<int>(v);
    } else if (s == "--levels" && more) {
      a.levels = argv[++i];
    } else if (s == "--solutions" && more) {
      a.solutions = argv[++i];
    } else if (s == "--part" && more) {
      a.part = argv[++i];
    } else if (s == "--from") {
      if (!number(0, 1000000)) return false;
      a.from = static_cast<int>(v);
    } else if (s == "--to") {
      if (!number(0, 1000000)) return false;
      a.to = static_cast<int>(v);
    } else if (s == "--pours") {
      a.listPours = true;
    } else if (s == "--worker" && more) {
      a.worker = argv[++i];
    } else if (!s.empty() && s[0] == '-') {
      return false;
    } else {
      a.keys.push_back(s);
    }
  }
  if (a.keys.empty()) a.keys = OfficialKeys();
  // The levels folder must be settled before the solutions file, whose default path is built from
  // it.
  if (a.levels.empty()) a.levels = LevelsDir();
  if (a.solutions.empty()) a.solutions = a.levels / "solutions.json";
  return true;
}

// One worker per core this process may run on (its CPU affinity).
int DefaultJobs(size_t work) {
  cpu_set_t set;
  CPU_ZERO(&set);
  int cores = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 1;
  // The inner clamp keeps the upper bound at 1 or more even without work, as std::clamp needs its
  // low bound not above its high one. With 8 cores and 5 shares of work this gives 5 workers,
  // provided the child limit allows that many.
  return std::clamp(cores, 1, std::clamp(static_cast<int>(work), 1, kMaxStoppableChildren));
}

// One level as read from disk. A non-empty `error` means that `json` was not filled in and the
// level must not be played.
struct Level {
  std::string key;
  std::string json;
  std::string error;
  Plan stored;
  uint32_t seed = kDefaultSeed;
};

// A read failure is kept in the record instead of ending the run, so the other levels are still
// measured. A level without a stored solution keeps a default Plan and the default seed.
Level LoadLevel(const DifficultyArgs& a, const Solutions& solutions, const std::string& key) {
  Level l;
  l.key = key;
  auto json = ReadLevel(key, a.levels);
  if (!json) l.error = json.error();
  else l.json = *json;
  if (auto it = solutions.find(key); it != solutions.end()) {
    l.stored = it->second.plan;
    // A stored seed of 0 means none was recorded, so kDefaultSeed stays.
    if (it->second.seed) l.seed = it->second.seed;
  }
  return l;
}

// Uses the seed stored with the plan, not --seed, which governs the random pours only. A
// three-star limit of 0 is passed on when the level has fewer than three star entries.
LeastWaterOutcome MeasureLeast(const DifficultyArgs& a, const Level& l) {
  LeastWaterOptions o;
  o.maxRuns = a.maxRuns;
  o.seed = l.seed;
  LevelData data(l.key, 0);
  const std::vector<float>& t = data.StarWaterCount();
  return FindLeastWater(l.key, l.json, l.stored, t.size() >= 3 ? static_cast<int>(t[2]) : 0, o);
}

// Fills a row's problem from what went wrong measuring it.
void NoteProblem(LevelDifficulty& d, const std::string& error, bool stopped) {
  if (!error.empty() && d.problem.empty()) d.problem = "does not load: " + error;
  else if (stopped && d.problem.empty()) d.problem = "not measured (stopped)";
}

// The in-process counterpart of MeasureInWorkers for one level. The random pours come second and
// are skipped when the least-water search failed or was stopped.
LevelDifficulty MeasureHere(const DifficultyArgs& a, const Level& l) {
  LevelDifficulty d;
  d.key = l.key;
  if (!l.error.empty()) {
    d.problem = l.error;
    return d;
  }
  d.least = MeasureLeast(a, l);
  NoteProblem(d, d.least.error, d.least.stopped);
  if (!d.problem.empty()) return d;
  std::string error;
  bool stopped = false;
  d.pours = TallyRandomPours(l.key, l.json, a.seed, 0, a.tries, &l.stored, error, stopped,
                             a.listPours ? &d.pourLines : nullptr);
  NoteProblem(d, error, stopped);
  return d;
}

// --- workers: each writes its share as JSON; the first process merges ---

Json LeastToJson(const LeastWaterOutcome& o) {
  return {{"found", o.found},   {"particles", o.result.particles}, {"stars", o.result.stars},
          {"runs", o.runs},     {"error", o.error},                {"stopped", o.stopped},
          {"plan", o.plan.ToJson()}};
}

// at() and get() throw on a missing key or a wrong type; both are caught and reported as false.
// Fields read before the failure keep their new values, so the caller must go by the return value.
bool LeastFromJson(const Json& j, LeastWaterOutcome& o) {
  try {
    o.found = j.at("found").get<bool>();
    o.result.particles = j.at("particles").get<int>();
    o.result.stars = j.at("stars").get<int>();
    o.result.won = o.found;
    o.runs = j.at("runs").get<int>();
    o.error = j.at("error").get<std::string>();
    o.stopped = j.at("stopped").get<bool>();
    auto plan = Plan::FromJson(j.at("plan"));
    if (!plan) return false;
    o.plan = *plan;
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

Json TallyToJson(const PourTally& t, const std::string& error, bool stopped, const std::vector<std::string>& lines) {
  return {{"tries", t.tries}, {"wins", t.wins},     {"threeStars", t.threeStars}, {"rested", t.rested},
          {"stuck", t.stuck}, {"error", error},    {"stopped", stopped},         {"lines", lines}};
}

// The lines are appended, not replaced: the caller passes the level's own list, which grows by one
// span after another.
bool TallyFromJson(const Json& j, PourTally& t, std::string& error, bool& stopped, std::vector<std::string>& lines) {
  try {
    for (const Json& line : j.at("lines")) lines.push_back(line.get<std::string>());
    t.tries = j.at("tries").get<int>();
    t.wins = j.at("wins").get<int>();
    t.threeStars = j.at("threeStars").get<int>();
    t.rested = j.at("rested").get<int>();
    t.stuck = j.at("stuck").get<int>();
    error = j.at("error").get<std::string>();
    stopped = j.at("stopped").get<bool>();
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

// Measures the one share named by `part` and writes it to the file named by `worker`. An error or
// a stop during measuring is part of that JSON, not of the exit code, so the first process learns
// of it from the file.
int RunWorker(const DifficultyArgs& a, const Level& l) {
  if (!l.error.empty()) {
    std::cerr << "brimtide-solve: " << l.error << "\n";
    return 1;
  }
  Json out;
  if (a.part == "least") {
    out = LeastToJson(MeasureLeast(a, l));
  } else if (a.part == "pours") {
    std::string error;
    bool stopped = false;
    std::vector<std::string> lines;
    PourTally t = TallyRandomPours(l.key, l.json, a.seed, a.from, a.to, &l.stored, error, stopped,
                                   a.listPours ? &lines : nullptr);
    out = TallyToJson(t, error, stopped, lines);
  } else {
    return DifficultyUsage();
  }
  std::ofstream file(a.worker);
  file << out.dump() << "\n";
  return file.good() ? 0 : 1;
}

// The false argument turns off parse exceptions, so malformed text comes back as a discarded
// value. A missing file and an unfinished one both end as nullopt.
std::optional<Json> ReadJson(const std::filesystem::path& file) {
  auto text = ReadText(file);
  if (!text) return std::nullopt;
  Json j = Json::parse(*text, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

// Cuts the work into one least-water job per level plus its spans of pours, runs them, and merges
// the files. `out` has one record for each level in the same order, with or without a problem. The
// folder's name holds the process id, which keeps runs going on at the same time apart.
std::vector<LevelDifficulty> MeasureInWorkers(const DifficultyArgs& a, const std::vector<Level>& levels,
                                              const std::string& self, int jobs) {
  std::vector<LevelDifficulty> out(levels.size());
  std::error_code ec;
  auto dir = std::filesystem::temp_directory_path() / ("brimtide-difficulty-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir, ec);
  // Says where the result of a job belongs: shares[w] describes work[w], so the two vectors must
  // always grow together.
  struct Share {
    size_t level;
    bool least;
    std::filesystem::path file;
  };
  std::vector<ProcessJob> work;
  std::vector<Share> shares;
  auto common = [&](const Level& l, const std::string& file) {
    // The worker parses these options afresh, so a setting that affects measuring has to be passed
    // on here, or the worker would fall back to its default.
    std::vector<std::string> argv{self, "difficulty", l.key, "--tries", std::to_string(a.tries),
                                  "--seed", std::to_string(a.seed), "--max-runs", std::to_string(a.maxRuns),
                                  "--levels", a.levels.string(), "--solutions", a.solutions.string(),
                                  "--worker", file};
    if (a.listPours) argv.push_back("--pours");
    return argv;
  };
  for (size_t i = 0; i < levels.size(); ++i) {
    out[i].key = levels[i].key;
    if (!levels[i].error.empty()) {
      // A level that could not be read gets no jobs, and its record keeps the reason.
      out[i].problem = levels[i].error;
      continue;
    }
    std::string base = (dir / (levels[i].key + "-least")).string();
    ProcessJob least{common(levels[i], base + ".json"), base + ".txt"};
    least.argv.insert(least.argv.end(), {"--part", "least"});
    work.push_back(least);
    shares.push_back({i, true, base + ".json"});
    for (int from = 0; from < a.tries; from += kPoursPerWorker) {
      // The last span may be shorter: 120 tries give 0..50, 50..100 and 100..120.
      int to = std::min(a.tries, from + kPoursPerWorker);
      std::string pours = (dir / (levels[i].key + "-pours-" + std::to_string(from))).string();
      ProcessJob job{common(levels[i], pours + ".json"), pours + ".txt"};
      job.argv.insert(job.argv.end(), {"--part", "pours", "--from", std::to_string(from), "--to", std::to_string(to)});
      work.push_back(job);
      shares.push_back({i, false, pours + ".json"});
    }
  }
  // The inner max keeps the process count at 1 or more when no level could be read and there is no
  // work.
  std::vector<int> codes = RunProcesses(work, std::min(jobs, static_cast<int>(std::max<size_t>(1, work.size()))));
  for (size_t w = 0; w < work.size(); ++w) {
    LevelDifficulty& d = out[shares[w].level];
    // Results are merged in the order the jobs were listed, not the order they finished, so a
    // level's pour lines come out in try order. Whether the file can be read decides success; the
    // exit code only serves the message.
    auto j = ReadJson(shares[w].file);
    bool read = false;
    if (j && shares[w].least) {
      read = LeastFromJson(*j, d.least);
      if (read) NoteProblem(d, d.least.error, d.least.stopped);
    } else if (j) {
      PourTally t;
      std::string error;
      bool stopped = false;
      read = TallyFromJson(*j, t, error, stopped, d.pourLines);
      if (read) {
        // A span that ended early still adds the tries it finished, while NoteProblem marks the
        // level as not fully measured.
        d.pours += t;
        NoteProblem(d, error, stopped);
      }
    }
    if (!read && d.problem.empty())
      d.problem = codes[w] == kNotStarted ? "not measured (stopped)"
                                          : "worker ended with code " + std::to_string(codes[w]);
  }
  std::filesystem::remove_all(dir, ec);
  return out;
}

// A stop takes precedence over the result, so the caller sees the signal's exit code even when the
// levels measured so far were fine.
int Finish(bool ok) {
  if (StopRequested()) {
    std::cerr << "brimtide-solve: stopped by signal " << StopSignal() << "\n";
    return StopExitCode();
  }
  return ok ? 0 : 1;
}

}  // namespace

int DifficultyCommand(int argc, char** argv, const std::string& self) {
  DifficultyArgs a;
  if (!ParseDifficulty(argc, argv, a)) return DifficultyUsage();
  Log::SetEnabled(false);
  auto solutions = ReadSolutions(a.solutions);
  if (!solutions) {
    std::cerr << "brimtide-solve: " << solutions.error() << "\n";
    return 1;
  }
  std::vector<Level> levels;
  for (const std::string& key : a.keys) levels.push_back(LoadLevel(a, *solutions, key));
  // Comes before anything is printed to stdout. A worker handles exactly one level; any other
  // number of keys is a usage error.
  if (!a.worker.empty()) return levels.size() == 1 ? RunWorker(a, levels.front()) : DifficultyUsage();

  // One share for the least water plus the spans, rounded up: 200 tries give 1 + 249 / 50 = 5
  // shares per level, 201 give 6.
  size_t shares = levels.size() * static_cast<size_t>(1 + (a.tries + kPoursPerWorker - 1) / kPoursPerWorker);
  int jobs = a.jobs > 0 ? a.jobs : DefaultJobs(shares);
  std::vector<LevelDifficulty> measured;
  std::fputs(DifficultyHeader().c_str(), stdout);
  std::fflush(stdout);
  if (jobs > 1) {
    measured = MeasureInWorkers(a, levels, self, jobs);
    for (const LevelDifficulty& d : measured) std::fputs(DifficultyRow(d).c_str(), stdout);
  } else {
    for (const Level& l : levels) {
      // Leaving early makes `measured` shorter than `levels`, which the size test after the output
      // turns into a failure.
      if (StopRequested()) break;
      measured.push_back(MeasureHere(a, l));
      std::fputs(DifficultyRow(measured.back()).c_str(), stdout);
      // Flushing after each row shows progress during a long run even when stdout is a pipe or a
      // file.
      std::fflush(stdout);
    }
  }
  std::fputs(("\n" + ChapterSummary(measured)).c_str(), stdout);
  if (a.listPours) {
    std::fputs("\n", stdout);
    for (const LevelDifficulty& d : measured)
      for (const std::string& line : d.pourLines) std::printf("%s\n", line.c_str());
  }
  bool ok = measured.size() == levels.size();
  for (const LevelDifficulty& d : measured)
    if (!d.problem.empty()) {
      std::cerr << "brimtide-solve: level " << d.key << ": " << d.problem << "\n";
      ok = false;
    }
  return Finish(ok);
}

// The first level that cannot be read ends the command, because a partial set would report kinds
// as missing that the unread level might use.
int KindsCommand(int argc, char** argv) {
  std::vector<std::string> keys;
  std::filesystem::path dir;
  bool requireAll = false;
  for (int i = 2; i < argc; ++i) {
    std::string s = argv[i];
    if (s == "--levels" && i + 1 < argc) dir = argv[++i];
    else if (s == "--require-all") requireAll = true;
    else if (!s.empty() && s[0] == '-') {
      std::cerr << "usage: brimtide-solve kinds [KEY...] [--levels DIR] [--require-all]\n";
      return 2;
    } else keys.push_back(s);
  }
  if (keys.empty()) keys = OfficialKeys();
  if (dir.empty()) dir = LevelsDir();
  std::vector<std::pair<std::string, std::string>> documents;
  for (const std::string& key : keys) {
    auto json = ReadLevel(key, dir);
    if (!json) {
      std::cerr << "brimtide-solve: " << json.error() << "\n";
      return 1;
    }
    documents.emplace_back(key, *json);
  }
  auto uses = KindsInLevels(documents);
  if (!uses) {
    std::cerr << "brimtide-solve: " << uses.error() << "\n";
    return 1;
  }
  for (const KindUse& use : *uses) {
    std::string name = ObjTypeName(use.kind), note = KindNote(use.kind);
    if (!note.empty()) name += " (" + note + ")";
    std::string levels;
    for (const std::string& key : use.levels) levels += (levels.empty() ? "" : " ") + key;
    // A kind with no levels is still listed, marked MISSING.
    std::printf("%-36s %s\n", name.c_str(), levels.empty() ? "MISSING" : levels.c_str());
  }
  std::vector<ObjType> missing = MissingKinds(*uses);
  std::string names;
  for (ObjType kind : missing) names += " " + ObjTypeName(kind);
  std::printf("missing:%s\n", missing.empty() ? " none" : names.c_str());
  // Missing kinds alone are no failure unless --require-all asks for it.
  return requireAll && !missing.empty() ? 1 : 0;
}

}  // namespace bt::solver
