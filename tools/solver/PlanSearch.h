// The solver: searches plans for one level and keeps the best it finds (won,
// then least water, then soonest). Deterministic: the same level, budget and
// seed give the same plan.
//
//   1. a coarse scan: pour at each x across the view until the attempt ends
//      (with the hint script's taps, before or after the pour);
//   2. the most frugal winners are poured for shorter times;
//   3. the best plan's pour point is nudged;
//   4. when nothing has won, pours that move once from one point to another.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tools/solver/LevelRunner.h"
#include "tools/solver/Plan.h"

namespace bt::solver {

struct SearchOptions {
  uint32_t seed = kDefaultSeed;
  /// Most plans played for one level.
  int maxRuns = 400;
  /// Most wall-clock seconds for one level; the search stops between runs.
  double budgetSeconds = 120;
  /// Stop early once a plan wins with at most this much water (0: never).
  int goodEnough = 0;
  /// Called after every run (progress output).
  std::function<void(const Plan&, const RunResult&)> onRun;
};

struct SearchOutcome {
  bool won = false;
  Plan plan;
  RunResult result;
  int runs = 0;
  double seconds = 0;
};

/// Searches the level; `known` (may be empty) is played first, so a stored
/// solution is only ever replaced by a better one.
SearchOutcome SolveLevel(const std::string& key, const std::string& json, const SearchOptions& options,
                         const Plan& known = {});

/// True when a beats b: won first, then less water, then an earlier end.
bool Better(const RunResult& a, const RunResult& b);

}  // namespace bt::solver
