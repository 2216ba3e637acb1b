/*
 * Looks for a three-star plan that uses little water by playing candidate plans and keeping the
 * best one. FindLeastWater gathers up to two starts, the stored plan and one from SolveLevel, and
 * hands them to a Descent, which plays variants built by ShortenPour and MovePour. One Descent
 * serves the whole call, so the run count, the best plan, the error and the stop flag carry over
 * from start to start. Finish comes last, since it copies them into the outcome.
 */
#include "tools/solver/LeastWater.h"

#include <algorithm>
#include <vector>

#include "tools/solver/PlanSearch.h"
#include "tools/solver/StopSignal.h"

namespace bt::solver {

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

// The hold that follows the first press: the pour.
size_t PourHold(const Plan& plan) {
  // Writing the bound as i + 1 keeps the next step in range and copes with an empty plan. Only the
  // first press counts: if something other than a hold follows it, the answer is kNone even when a
  // later press has one.
  for (size_t i = 0; i + 1 < plan.steps.size(); ++i)
    if (plan.steps[i].op == PlanStep::Op::Press) return plan.steps[i + 1].op == PlanStep::Op::Hold ? i + 1 : kNone;
  return kNone;
}

// The frame at which step `index` begins.
int StartOf(const Plan& plan, size_t index) {
  Plan before;
  before.steps.assign(plan.steps.begin(), plan.steps.begin() + static_cast<std::ptrdiff_t>(index));
  return before.Frames();
}

bool ThreeStars(const RunResult& r) { return r.won && r.stars >= 3; }

// Smallest steps of the pattern search: a frame of pouring, a quarter unit.
constexpr int kFinestFrames = 1;
constexpr float kFinestMove = 0.25f;

class Descent {
 public:
  Descent(const std::string& key, const std::string& json, const LeastWaterOptions& o) : key_(key), json_(json), o_(o) {}

  int Runs() const { return runs_; }
  int RunsLeft() const { return o_.maxRuns - runs_; }
  void Count(int runs) { runs_ += runs; }
  bool Stopped() const { return stopped_ || StopRequested(); }
  void Fail(const std::string& error) { error_ = error; }
  bool Failed() const { return !error_.empty(); }

  // Plays the plan and keeps it when it is the best three-star plan yet.
  RunResult Try(const Plan& plan) {
    RunOptions ro;
    ro.seed = o_.seed;
    RunResult r = RunPlan(key_, json_, plan, ro);
    // The empty result has won false, so ThreeStars turns the plan down, and the run is not
    // counted.
    if (r.stopped) {
      stopped_ = true;
      return {};
    }
    if (!r.error.empty()) {
      error_ = r.error;
      return r;
    }
    ++runs_;
    Offer(plan, r);
    return r;
  }
  void Offer(const Plan& plan, const RunResult& r) {
    if (ThreeStars(r) && (!best_.found || Better(r, best_.result))) {
      best_.found = true;
      best_.plan = plan;
      best_.result = r;
    }
  }

  // Shortens the plan's pour while it still wins with three stars, within `budget` runs.
  void Shorten(Plan cur, RunResult curResult, int budget) {
    // The budget becomes a mark on the shared counter: with 60 runs used and a budget of 30, this
    // start ends at 90.
    const int stopAt = runs_ + budget;
    auto spent = [&] { return runs_ >= stopAt || runs_ >= o_.maxRuns || Stopped() || !error_.empty(); };
    size_t hold = PourHold(cur);
    if (hold == kNone) return;
    // A pour that outlasts the win is cut to the win first.
    int poured = curResult.endFrame - StartOf(cur, hold);
    if (poured > 0 && poured < cur.steps[hold].frames && !spent()) {
      // With a pour starting at frame 30, a hold of 200 and a win at frame 150, 120 frames were
      // poured and 80 come off.
      Plan cut = ShortenPour(cur, cur.steps[hold].frames - poured);
      RunResult r = Try(cut);
      if (ThreeStars(r)) cur = cut, curResult = r;
    }
    // A pour of 90 frames is first cut by 22, then by 11, 5, 2 and 1 as rounds fail, while the
    // move halves from 1 to a quarter and stays there.
    int frames = std::max(kFinestFrames, PourFrames(cur) / 4);
    float move = 1;
    while (!spent()) {
      bool better = false;
      // The pour point is tried unmoved first, then to either side. The first improvement is taken
      // and the next round starts from it with the same step sizes.
      for (float dx : {0.0f, -move, move}) {
        // A cut must leave some pour, so a step as long as the pour ends the round and leads to
        // smaller steps.
        if (spent() || PourFrames(cur) <= frames) break;
        Plan next = MovePour(ShortenPour(cur, frames), dx);
        RunResult r = Try(next);
        if (ThreeStars(r) && Better(r, curResult)) {
          cur = next, curResult = r, better = true;
          break;
        }
      }
      if (better) continue;
      if (frames <= kFinestFrames && move <= kFinestMove) break;
      frames = std::max(kFinestFrames, frames / 2);
      move = std::max(kFinestMove, move / 2);
    }
  }

  LeastWaterOutcome Finish() {
    best_.runs = runs_;
    best_.error = error_;
    best_.stopped = Stopped();
    return best_;
  }

 private:
  const std::string& key_;
  const std::string& json_;
  LeastWaterOptions o_;
  int runs_ = 0;
  bool stopped_ = false;
  std::string error_;
  LeastWaterOutcome best_;
};

}  // namespace

int PourFrames(const Plan& plan) {
  size_t hold = PourHold(plan);
  return hold == kNone ? 0 : plan.steps[hold].frames;
}

Plan ShortenPour(const Plan& plan, int frames) {
  size_t hold = PourHold(plan);
  if (hold == kNone || frames <= 0) return plan;
  Plan out = plan;
  // At least one frame of the hold stays: asking for 50 off a hold of 40 takes 39.
  frames = std::min(frames, out.steps[hold].frames - 1);
  if (frames <= 0) return plan;
  out.steps[hold].frames -= frames;
  for (size_t i = hold + 1; i < out.steps.size(); ++i) {
    if (out.steps[i].op != PlanStep::Op::Release) continue;
    if (i + 1 == out.steps.size()) break;  // nothing comes after the pour
    // Cutting 10 frames turns a wait of 30 into 40, so later taps still fall on their old frames.
    if (out.steps[i + 1].op == PlanStep::Op::Wait) out.steps[i + 1].frames += frames;
    else out.steps.insert(out.steps.begin() + static_cast<std::ptrdiff_t>(i + 1), PlanStep::Wait(frames));
    break;
  }
  return out;
}

Plan MovePour(const Plan& plan, float dx) {
  Plan out = plan;
  for (PlanStep& s : out.steps)
    if (s.op == PlanStep::Op::Press) {
      s.x += dx;
      break;
    }
  return out;
}

LeastWaterOutcome FindLeastWater(const std::string& key, const std::string& json, const Plan& stored,
                                 int threeStarWater, const LeastWaterOptions& options) {
  Descent d(key, json, options);
  struct Start {
    Plan plan;
    RunResult result;
  };
  std::vector<Start> starts;
  if (!stored.steps.empty()) {
    RunResult r = d.Try(stored);
    if (ThreeStars(r)) starts.push_back({stored, r});
  }
  // The solver's own search, from scratch, with half the runs left.
  if (d.RunsLeft() > 1 && !d.Stopped() && !d.Failed()) {
    SearchOptions so;
    so.seed = options.seed;
    // Of 120 runs, the stored plan takes one, leaving 119, and the search may use 59.
    so.maxRuns = d.RunsLeft() / 2;
    so.threeStarWater = threeStarWater;
    SearchOutcome found = SolveLevel(key, json, so);
    d.Count(found.runs);
    if (!found.error.empty()) d.Fail(found.error);
    if (found.stopped || d.Failed()) return d.Finish();
    if (found.won && ThreeStars(found.result)) {
      d.Offer(found.plan, found.result);
      starts.push_back({found.plan, found.result});
    }
  }
  // The most frugal start first; each start gets an even share of what is left.
  std::stable_sort(starts.begin(), starts.end(),
                   [](const Start& a, const Start& b) { return Better(a.result, b.result); });
  // With 60 runs left and two starts, the first may use 30; the second gets all that remain,
  // including those the first left over.
  for (size_t i = 0; i < starts.size() && d.RunsLeft() > 0 && !d.Stopped(); ++i)
    d.Shorten(starts[i].plan, starts[i].result, d.RunsLeft() / static_cast<int>(starts.size() - i));
  return d.Finish();
}

}  // namespace bt::solver
