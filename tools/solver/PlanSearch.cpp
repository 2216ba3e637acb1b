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

// When a level's taps come, relative to its pour. The tap points are the
// level's (its hint script's taps); their times are the search's own, as a
// better tap time is often what lets a shorter pour win.
struct TapTiming {
  enum class When {
    // At the hint script's times, then the pour.
    BeforePour,
    // The pour stops for the taps after `share` of it and goes on after them.
    DuringPour,
    // `delay` frames after the pour is released.
    AfterPour,
  };
  When when = When::BeforePour;
  float share = 0;
  int delay = 0;
};

TapTiming TapsBefore() { return {TapTiming::When::BeforePour, 0, 0}; }
TapTiming TapsDuring(float share) { return {TapTiming::When::DuringPour, share, 0}; }
TapTiming TapsAfter(int delay) { return {TapTiming::When::AfterPour, 0, delay}; }

// The timings every pour point of the scan is tried with: the taps as the
// script has them before the full pour, and three seconds after a pour of
// 0.4 of it (a pour as long as the three-star water leaves none for after
// the tap, when the water is what carries the freed duck on, and the wait
// lets it gather behind what the tap frees).
struct ScanTiming {
  TapTiming timing;
  float pour;
};
const ScanTiming kScanTimings[] = {{TapsBefore(), 1.0f}, {TapsAfter(180), 0.4f}};
// Other tap times for the best pour: later after the release (the water
// reaches and settles behind what the tap frees), and in the pour.
const TapTiming kMoreTimings[] = {TapsBefore(),      TapsAfter(1),     TapsAfter(60),  TapsAfter(180),
                                  TapsAfter(30),     TapsAfter(120),   TapsAfter(240), TapsDuring(0.5f),
                                  TapsDuring(0.25f), TapsDuring(0.75f)};
// The taps a short pour is also given when its own timing loses: one and
// three seconds after the release.
const TapTiming kShortPourTimings[] = {TapsAfter(60), TapsAfter(180)};

bool SameTiming(const TapTiming& a, const TapTiming& b) {
  return a.when == b.when && a.share == b.share && a.delay == b.delay;
}

Plan BuildPlan(const Pour& pour, const std::vector<HintTap>& taps, const TapTiming& timing) {
  Plan plan;
  auto pourSteps = [&](int frames) {
    plan.steps.push_back(PlanStep::Press(pour.x, kPressY));
    plan.steps.push_back(PlanStep::Hold(frames));
    plan.steps.push_back(PlanStep::Release());
  };
  // The taps from frame `now`: the first at `first`, the others as far
  // after it as the script has them.
  auto tapsFrom = [&](int now, int first) {
    const float start = taps.front().seconds;
    for (const HintTap& t : taps) {
      int due = first + static_cast<int>(std::lround((t.seconds - start) * kFps));
      if (due > now) {
        plan.steps.push_back(PlanStep::Wait(due - now));
        now = due;
      }
      plan.steps.push_back(PlanStep::Tap(t.at.x, t.at.y));
      now += 2;
    }
    return now;
  };
  if (taps.empty()) {
    pourSteps(pour.frames);
    return plan;
  }
  switch (timing.when) {
    case TapTiming::When::BeforePour:
      tapsFrom(0, static_cast<int>(std::lround(taps.front().seconds * kFps)));
      pourSteps(pour.frames);
      break;
    case TapTiming::When::DuringPour: {
      int before = std::clamp(static_cast<int>(std::lround(static_cast<float>(pour.frames) * timing.share)), 1,
                              std::max(1, pour.frames - 1));
      pourSteps(before);
      tapsFrom(before, before);
      if (pour.frames > before) pourSteps(pour.frames - before);
      break;
    }
    case TapTiming::When::AfterPour:
      pourSteps(pour.frames);
      tapsFrom(pour.frames, pour.frames + timing.delay);
      break;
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
  TapTiming timing;
  RunResult result;
};

bool ByResult(const Candidate& a, const Candidate& b) { return Better(a.result, b.result); }

// The nozzle gives about 0.75 particles a frame once the first drop is out
// (one or two every 0.025 s at 60 frames a second).
constexpr float kParticlesPerFrame = 0.75f;
constexpr int kFramesBeforeFirstDrop = 10;
// The scan's pours run about 7 % past the three-star water (0.7 a frame):
// the short pours then cut them down, and a scan that reaches a little
// farther finds more of the points that move the duck.
constexpr float kScanParticlesPerFrame = 0.7f;
int ScanFramesFor(int water) {
  return static_cast<int>(std::lround(static_cast<float>(water) / kScanParticlesPerFrame)) + kFramesBeforeFirstDrop;
}
// A pour that moved the duck less than this did not reach it.
constexpr float kDuckMoved = 0.25f;
// Short pours, as parts of the longest pour that can still earn three stars.
constexpr float kShortPours[] = {0.3f, 0.5f, 0.7f, 0.8f};
// Pour points given short pours.
constexpr size_t kShortPourPoints = 6;

int Part(int frames, float part) {
  return std::max(6, static_cast<int>(std::lround(static_cast<float>(frames) * part)));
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
  const bool tapping = !script.empty();
  // A level without taps is tried with one timing, which plays none.
  std::vector<ScanTiming> timings = {{TapsBefore(), 1.0f}};
  if (tapping) timings.assign(std::begin(kScanTimings), std::end(kScanTimings));
  auto threeStars = [](const RunResult& r) { return r.won && r.stars >= 3; };
  auto done = [&] { return search.OutOfBudget(); };

  if (!known.steps.empty()) search.Try(known);

  std::vector<Candidate> winners;
  auto tryPlan = [&](const Pour& p, const TapTiming& t) {
    RunResult r = search.Try(BuildPlan(p, script, t));
    if (r.won) winners.push_back({p, t, r});
    return r;
  };
  // Short pours at one point, shortest first, until one wins with three
  // stars: water in flight often finishes the job after the finger lifts,
  // and a short pour may keep the duck on course where a long one washes it
  // past the tub. A short pour that loses with its taps after it is given
  // taps at the other times after it too: how long the water takes to
  // gather behind what the tap frees depends on how much of it there is.
  auto shortPours = [&](const Candidate& c) {
    for (float part : kShortPours) {
      if (done()) return false;
      Pour p{c.pour.x, Part(c.pour.frames, part)};
      RunResult r = tryPlan(p, c.timing);
      if (threeStars(r)) return true;
      if (r.won || !tapping || c.timing.when == TapTiming::When::BeforePour) continue;
      for (const TapTiming& t : kShortPourTimings) {
        if (done()) return false;
        if (SameTiming(t, c.timing)) continue;
        if (threeStars(r = tryPlan(p, t))) return true;
        if (r.won) break;
      }
    }
    return false;
  };

  // 1. Scan every whole x, pouring as long as can still earn three stars:
  //    a longer pour only wins with more water. Every scan timing of the
  //    taps is tried at a point before moving on, so a level with taps is
  //    scanned as widely. A point that wins with fewer stars gets its short
  //    pours at once.
  const int longest = options.threeStarWater > 0 ? ScanFramesFor(options.threeStarWater) : kPourUntilEnd;
  std::vector<Candidate> moved;
  bool found = threeStars(search.Best().result);
  for (float x = -kHalfWidth; x <= kHalfWidth && !found && !done(); x += 1)
    for (const ScanTiming& scan : timings) {
      if (found || done()) break;
      Candidate c{{x, Part(longest, scan.pour)}, scan.timing, {}};
      c.result = tryPlan(c.pour, c.timing);
      found = threeStars(c.result) || (c.result.won && shortPours(c));
      if (!c.result.won && c.result.duckTravel >= kDuckMoved) moved.push_back(c);
    }

  // 2. No three stars yet: short pours where the duck moved farthest.
  std::stable_sort(moved.begin(), moved.end(),
                   [](const Candidate& a, const Candidate& b) { return a.result.duckTravel > b.result.duckTravel; });
  if (moved.size() > kShortPourPoints) moved.resize(kShortPourPoints);
  for (const Candidate& c : moved)
    if (found || done() || (found = shortPours(c))) break;

  // 3. Nudge the best pour point and length; with taps, then try the best
  //    pour with the other tap times, and shorter with each that wins.
  std::stable_sort(winners.begin(), winners.end(), ByResult);
  if (!winners.empty()) {
    Candidate best = winners.front();
    for (float dx : {-0.5f, 0.5f, -0.25f, 0.25f}) {
      for (float f : {0.8f, 1.0f}) {
        if (done()) break;
        tryPlan({best.pour.x + dx, std::max(6, static_cast<int>(static_cast<float>(best.pour.frames) * f))},
                best.timing);
      }
    }
    if (tapping) {
      for (const TapTiming& t : kMoreTimings) {
        if (done()) break;
        if (SameTiming(t, best.timing)) continue;
        if (!tryPlan(best.pour, t).won) continue;
        for (float f : {0.8f, 0.6f}) {
          if (done() || !tryPlan({best.pour.x, Part(best.pour.frames, f)}, t).won) break;
        }
      }
    }
  }
  if (threeStars(search.Best().result)) return search.Finish();

  // 4. No three stars yet: pour until the attempt ends at every whole x
  //    (with taps: before the pour, or a quarter or half into it), then
  //    shorter pours for the most frugal winners.
  std::vector<TapTiming> untilEnd = {TapsBefore()};
  if (tapping) untilEnd = {TapsBefore(), TapsDuring(0.25f), TapsDuring(0.5f)};
  std::vector<Candidate> full;
  for (float x = -kHalfWidth; x <= kHalfWidth && !done(); x += 1)
    for (const TapTiming& timing : untilEnd) {
      if (done()) break;
      Pour pour{x, kPourUntilEnd};
      RunResult r = search.Try(BuildPlan(pour, script, timing));
      if (r.won) full.push_back({pour, timing, r});
    }
  std::stable_sort(full.begin(), full.end(), ByResult);
  if (full.size() > 4) full.resize(4);
  for (const Candidate& c : full) {
    int pourFrames = std::min(c.pour.frames, c.result.endFrame);
    for (float f : {0.25f, 0.35f, 0.45f, 0.55f, 0.7f, 0.85f}) {
      if (done()) break;
      Pour p{c.pour.x, std::max(6, static_cast<int>(static_cast<float>(pourFrames) * f))};
      search.Try(BuildPlan(p, script, c.timing));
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
