// The solver: searches plans for one level and keeps the best it finds (won,
// then least water, then soonest). Deterministic: the search is bounded by
// work only (plans played, each a bounded number of frames), never by time,
// so the same level, options and seed give the same plan on any machine.
//
//   1. a scan: pour at each whole x across the view for as long as still
//      earns three stars, noting how far each pour moves the duck; a level
//      with taps is tried twice at each point: the hint script's taps
//      before the full pour, and a shorter pour with the taps three
//      seconds after it;
//   2. short pours: at the points that won, then the points that moved the
//      duck farthest, a few durations shortest first (with taps after the
//      pour, a short pour that loses is tried with later taps too); the
//      search stops at the first three-star win it finds there;
//   3. the best plan's pour point is nudged and its pour shortened; with
//      taps, its pour is tried with taps of other times (from right after
//      the release to four seconds later, and during the pour), and shorter
//      with each time that wins;
//   4. when nothing has won with three stars: pours until the attempt ends,
//      then pours that move once from one point to another.
//
// Only the tap points come from the level (its hint script's taps); their
// times after or during the pour are the search's own, so a stored plan
// that taps at another time, and the hint made from it, leave what the
// search can find unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tools/solver/LevelRunner.h"
#include "app/play/Plan.h"

namespace bt::solver {

struct SearchOptions {
  uint32_t seed = kDefaultSeed;
  /// Most plans played for one level.
  int maxRuns = 400;
  /// Most wall-clock seconds for one level, 0 for no limit (the default).
  /// Only for an author in a hurry: with a limit the plan found depends on
  /// the machine's speed, so nothing that gives a verdict may set one.
  double budgetSeconds = 0;
  /// Stop early once a plan wins with at most this much water (0: never).
  int goodEnough = 0;
  /// Most water that still earns three stars (0: unknown); sets how long the
  /// scan pours.
  int threeStarWater = 0;
  /// Called after every run (progress output).
  std::function<void(const Plan&, const RunResult&)> onRun;
};

struct SearchOutcome {
  bool won = false;
  Plan plan;
  RunResult result;
  int runs = 0;
  /// How long it took (for a person; the search never looks at it).
  double seconds = 0;
  /// The level did not load: why (nothing was searched).
  std::string error;
  /// A stop signal ended the search early; the best plan is the best so far.
  bool stopped = false;
};

/// Searches the level; `known` (may be empty) is played first, so a stored
/// solution is only ever replaced by a better one.
SearchOutcome SolveLevel(const std::string& key, const std::string& json, const SearchOptions& options,
                         const Plan& known = {});

/// True when a beats b: won first, then less water, then an earlier end.
bool Better(const RunResult& a, const RunResult& b);

/// Frames of pouring that emit about `water` particles (the nozzle's rate,
/// with the frames before the first drop).
int PourFramesFor(int water);

}  // namespace bt::solver
