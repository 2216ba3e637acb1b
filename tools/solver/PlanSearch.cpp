#include "tools/solver/PlanSearch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "tools/solver/LevelFiles.h"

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
    if (runs_ >= o_.maxRuns) return true;
    if (o_.goodEnough > 0 && best_.won && best_.result.particles <= o_.goodEnough) return true;
    return Seconds() >= o_.budgetSeconds;
  }
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

  RunResult Try(const Plan& plan) {
    RunOptions ro;
    ro.seed = o_.seed;
    RunResult r = RunPlan(key_, json_, plan, ro);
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

}  // namespace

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

  if (!known.steps.empty()) search.Try(known);

  // 1. Coarse scan: every whole x across the view, pouring until the end.
  std::vector<Candidate> winners;
  for (TapOrder order : orders)
    for (float x = -kHalfWidth; x <= kHalfWidth && !search.OutOfBudget(); x += 1) {
      Pour pour{x, order == TapOrder::PourFirst ? 0 : kPourUntilEnd};
      if (order == TapOrder::PourFirst) {
        // Pour until just before the first tap is due.
        pour.frames = std::max(10, static_cast<int>(script.front().seconds * kFps) - 1);
      }
      RunResult r = search.Try(BuildPlan(pour, script, order));
      if (r.won) winners.push_back({pour, order, r});
    }

  // 2. Shorter pours for the most frugal winners: water already in flight
  //    often finishes the job after the finger lifts.
  std::sort(winners.begin(), winners.end(),
            [](const Candidate& a, const Candidate& b) { return Better(a.result, b.result); });
  if (winners.size() > 4) winners.resize(4);
  std::vector<Candidate> refined = winners;
  for (const Candidate& c : winners) {
    int full = std::min(c.pour.frames, c.result.endFrame);
    for (float f : {0.25f, 0.35f, 0.45f, 0.55f, 0.7f, 0.85f}) {
      if (search.OutOfBudget()) break;
      Pour p{c.pour.x, std::max(6, static_cast<int>(static_cast<float>(full) * f))};
      RunResult r = search.Try(BuildPlan(p, script, c.order));
      if (r.won) refined.push_back({p, c.order, r});
    }
  }

  // 3. Nudge the best pour point and length.
  std::sort(refined.begin(), refined.end(),
            [](const Candidate& a, const Candidate& b) { return Better(a.result, b.result); });
  if (!refined.empty()) {
    Candidate best = refined.front();
    for (float dx : {-0.5f, 0.5f, -0.25f, 0.25f}) {
      for (float f : {0.8f, 1.0f}) {
        if (search.OutOfBudget()) break;
        Pour p{best.pour.x + dx, std::max(6, static_cast<int>(static_cast<float>(best.pour.frames) * f))};
        search.Try(BuildPlan(p, script, best.order));
      }
    }
  }

  // 4. Nothing won: pour at one point, then move to another and pour on.
  if (!search.Best().result.won) {
    for (int first : {30, 60, 100})
      for (float x1 = -kHalfWidth; x1 <= kHalfWidth && !search.OutOfBudget(); x1 += 2)
        for (float x2 = -kHalfWidth; x2 <= kHalfWidth && !search.OutOfBudget(); x2 += 2) {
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
