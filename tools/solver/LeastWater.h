// The least water that wins a level with three stars, found by search: the
// stored plan and the solver's own search give the starting plans, then a
// pattern search shortens each one's pour (moving its pour point when a
// shorter pour no longer wins) until the steps are too small to matter or
// the runs are spent. Bounded by runs, never by time, so the same level and
// options find the same plan on any machine.
#pragma once

#include <cstdint>
#include <string>

#include "tools/solver/LevelRunner.h"

namespace bt::solver {

struct LeastWaterOptions {
  /// Most plans played for the level, the solver's search included.
  int maxRuns = 120;
  uint32_t seed = kDefaultSeed;
};

struct LeastWaterOutcome {
  /// A three-star plan was found.
  bool found = false;
  Plan plan;
  RunResult result;
  int runs = 0;
  std::string error;
  bool stopped = false;
};

/// `stored` may be empty (no stored plan). `threeStarWater` is the level's
/// three-star limit (0: unknown), which guides the solver's scan.
LeastWaterOutcome FindLeastWater(const std::string& key, const std::string& json, const Plan& stored,
                                 int threeStarWater, const LeastWaterOptions& options = {});

/// The plan with the hold after its first press shortened by `frames`; the
/// steps after the release keep their time (a wait makes up the difference).
/// The plan unchanged when it has no press followed by a hold.
Plan ShortenPour(const Plan& plan, int frames);
/// The plan with its first press moved by dx.
Plan MovePour(const Plan& plan, float dx);
/// Frames of the hold after the first press (0 when there is none).
int PourFrames(const Plan& plan);

}  // namespace bt::solver
