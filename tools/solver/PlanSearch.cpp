#include "tools/solver/PlanSearch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "tools/solver/LevelFiles.h"
#include "tools/solver/StopSignal.h"

namespace bt::solver {

namespace {

// Presses are made high on the screen, above every level object, so a pour
// never lands on a breakable object as a tap.
constexpr float kPressY = 16;
constexpr int kFps = 60;
// Long enough that a pour outlasts any sensible solution.
constexpr int kPourUntilEnd = 12 * kFps;
// The view's half width, less a margin: the nozzle stays on screen.
constexpr float kHalfWidth = 14;

struct Pour {
  float x = 0;
  int frames = kPourUntilEnd;
};

// Where the taps go relative to the pour.
enum class TapOrder { TapsFirst, PourFirst };

Plan BuildPlan(const Pour& pour, const std::vector<HintTap>& taps, TapOrder order) {
  Plan plan;
  auto pourSteps = [&](int frames) {
    plan.steps.push_back(PlanStep::Press(pour.x, kPressY));
    plan.steps.push_back(PlanStep::Hold(frames));
    plan.steps.push_back(PlanStep::Release());
  };
  int now = 0;
  auto tapsFrom = [&] {
    for (const HintTap& t : taps) {
      int due = static_cast<int>(std::lround(t.seconds * kFps));
      if (due > now) {
        plan.steps.push_back(PlanStep::Wait(due - now));
        now = due;
      }
      plan.steps.push_back(PlanStep::Tap(t.at.x, t.at.y));
      now += 2;
    }
  };
  if (taps.empty() || order == TapOrder::PourFirst) {
    pourSteps(pour.frames);
    now += pour.frames;
    tapsFrom();
  } else {
    tapsFrom();
    pourSteps(pour.frames);
  }
  return plan;
}

class Search {
 public:
  Search(const std::string& key, const std::string& json, const SearchOptions& o)
      : key_(key), json_(json), o_(o), start_(std::chrono::steady_clock::now()) {}

  bool OutOfBudget() const {
    if (runs_ >= o_.maxRuns || !best_.error.empty() || StopRequested()) return true;
    if (o_.goodEnough > 0 && best_.won && best_.result.particles <= o_.goodEnough) return true;
    return o_.budgetSeconds > 0 && Seconds() >= o_.budgetSeconds;
  }
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

  RunResult Try(const Plan& plan) {
    RunOptions ro;
    ro.seed = o_.seed;
    RunResult r = RunPlan(key_, json_, plan, ro);
    // A run cut short by a stop proves nothing; a document that does not
    // load ends the search.
    if (r.stopped) {
      best_.stopped = true;
      return {};
    }
    if (!r.error.empty()) {
      best_.error = r.error;
      return r;
    }
    ++runs_;
    if (o_.onRun) o_.onRun(plan, r);
    if (!best_.won && !r.won && best_.plan.steps.empty()) {
      best_.plan = plan;
      best_.result = r;
    }
    if (Better(r, best_.result) || best_.plan.steps.empty()) {
      best_.plan = plan;
      best_.result = r;
      best_.won = r.won;
    }
    return r;
  }

  SearchOutcome Finish() {
    best_.runs = runs_;
    best_.seconds = Seconds();
    best_.won = best_.result.won;
    best_.stopped = best_.stopped || StopRequested();
    return best_;
  }

  const SearchOutcome& Best() const { return best_; }

 private:
  std::string key_;
  const std::string& json_;
  SearchOptions o_;
  std::chrono::steady_clock::time_point start_;
  int runs_ = 0;
  SearchOutcome best_;
};

struct Candidate {
  Pour pour;
  TapOrder order;
  RunResult result;
};

bool ByResult(const Candidate& a, const Candidate& b) { return Better(a.result, b.result); }

// The nozzle gives about 0.7 particles a frame once the first drop is out.
constexpr float kParticlesPerFrame = 0.7f;
constexpr int kFramesBeforeFirstDrop = 10;
// A pour that moved the duck less than this did not reach it.
constexpr float kDuckMoved = 0.25f;
// Short pours, as parts of the longest pour that can still earn three stars.
constexpr float kShortPours[] = {0.3f, 0.5f, 0.7f, 0.8f};
// Pour points given short pours.
constexpr size_t kShortPourPoints = 6;

// How long to pour at a point: `frames`, but a pour that comes before the
// taps ends just before the first tap is due.
Pour PourAt(float x, int frames, TapOrder order, const std::vector<HintTap>& script) {
  if (order == TapOrder::PourFirst && !script.empty())
    frames = std::min(frames, std::max(10, static_cast<int>(script.front().seconds * kFps) - 1));
  return {x, frames};
}

}  // namespace

int PourFramesFor(int water) {
  return static_cast<int>(std::lround(static_cast<float>(water) / kParticlesPerFrame)) + kFramesBeforeFirstDrop;
}

bool Better(const RunResult& a, const RunResult& b) {
  if (a.won != b.won) return a.won;
  if (!a.won) return false;
  if (a.particles != b.particles) return a.particles < b.particles;
  return a.endFrame < b.endFrame;
}

SearchOutcome SolveLevel(const std::string& key, const std::string& json, const SearchOptions& options,
                         const Plan& known) {
  Search search(key, json, options);
  auto taps = ReadHintTaps(json);
  std::vector<HintTap> script = taps ? *taps : std::vector<HintTap>{};
  std::vector<TapOrder> orders = {TapOrder::TapsFirst};
  if (!script.empty()) orders.push_back(TapOrder::PourFirst);
  auto threeStars = [](const RunResult& r) { return r.won && r.stars >= 3; };
  auto done = [&] { return search.OutOfBudget(); };

  if (!known.steps.empty()) search.Try(known);

  std::vector<Candidate> winners;
  // Short pours at one point, shortest first, until one wins with three
  // stars: water in flight often finishes the job after the finger lifts,
  // and a short pour may keep the duck on course where a long one washes it
  // past the tub.
  auto shortPours = [&](const Candidate& c) {
    for (float part : kShortPours) {
      if (done()) return false;
      Pour p{c.pour.x, std::max(6, static_cast<int>(std::lround(static_cast<float>(c.pour.frames) * part)))};
      RunResult r = search.Try(BuildPlan(p, script, c.order));
      if (r.won) winners.push_back({p, c.order, r});
      if (threeStars(r)) return true;
    }
    return false;
  };

  // 1. Scan every whole x, pouring as long as can still earn three stars:
  //    a longer pour only wins with more water. Both tap orders are tried at
  //    a point before moving on, so a level with taps is scanned as widely.
  //    A point that wins with fewer stars gets its short pours at once.
  const int longest = options.threeStarWater > 0 ? PourFramesFor(options.threeStarWater) : kPourUntilEnd;
  std::vector<Candidate> moved;
  bool found = threeStars(search.Best().result);
  for (float x = -kHalfWidth; x <= kHalfWidth && !found && !done(); x += 1)
    for (TapOrder order : orders) {
      if (found || done()) break;
      Candidate c{PourAt(x, longest, order, script), order, {}};
      c.result = search.Try(BuildPlan(c.pour, script, order));
      if (c.result.won) winners.push_back(c);
      found = threeStars(c.result) || (c.result.won && shortPours(c));
      if (!c.result.won && c.result.duckTravel >= kDuckMoved) moved.push_back(c);
    }

  // 2. No three stars yet: short pours where the duck moved farthest.
  std::stable_sort(moved.begin(), moved.end(),
                   [](const Candidate& a, const Candidate& b) { return a.result.duckTravel > b.result.duckTravel; });
  if (moved.size() > kShortPourPoints) moved.resize(kShortPourPoints);
  for (const Candidate& c : moved)
    if (found || done() || (found = shortPours(c))) break;

  // 3. Nudge the best pour point and length.
  std::sort(winners.begin(), winners.end(), ByResult);
  if (!winners.empty()) {
    Candidate best = winners.front();
    for (float dx : {-0.5f, 0.5f, -0.25f, 0.25f}) {
      for (float f : {0.8f, 1.0f}) {
        if (done()) break;
        Pour p{best.pour.x + dx, std::max(6, static_cast<int>(static_cast<float>(best.pour.frames) * f))};
        search.Try(BuildPlan(p, script, best.order));
      }
    }
  }
  if (threeStars(search.Best().result)) return search.Finish();

  // 4. No three stars yet: pour until the attempt ends at every whole x, then
  //    shorter pours for the most frugal winners.
  std::vector<Candidate> full;
  for (float x = -kHalfWidth; x <= kHalfWidth && !done(); x += 1)
    for (TapOrder order : orders) {
      if (done()) break;
      Pour pour = PourAt(x, kPourUntilEnd, order, script);
      RunResult r = search.Try(BuildPlan(pour, script, order));
      if (r.won) full.push_back({pour, order, r});
    }
  std::sort(full.begin(), full.end(), ByResult);
  if (full.size() > 4) full.resize(4);
  for (const Candidate& c : full) {
    int pourFrames = std::min(c.pour.frames, c.result.endFrame);
    for (float f : {0.25f, 0.35f, 0.45f, 0.55f, 0.7f, 0.85f}) {
      if (done()) break;
      Pour p{c.pour.x, std::max(6, static_cast<int>(static_cast<float>(pourFrames) * f))};
      search.Try(BuildPlan(p, script, c.order));
    }
  }

  // 5. Nothing won: pour at one point, then move to another and pour on.
  if (!search.Best().result.won) {
    for (int first : {30, 60, 100})
      for (float x1 = -kHalfWidth; x1 <= kHalfWidth && !done(); x1 += 2)
        for (float x2 = -kHalfWidth; x2 <= kHalfWidth && !done(); x2 += 2) {
          if (x1 == x2) continue;
          Plan plan;
          plan.steps = {PlanStep::Press(x1, kPressY), PlanStep::Hold(first), PlanStep::Move(x2, kPressY),
                        PlanStep::Hold(kPourUntilEnd), PlanStep::Release()};
          search.Try(plan);
        }
  }
  return search.Finish();
}

}  // namespace bt::solver
