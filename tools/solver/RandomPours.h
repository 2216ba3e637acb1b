// Simple random pours: what a player who does not think gets out of a level.
// One press at a uniformly random x across the visible level width, held for
// a uniformly random 0.2 to 6 s, released, and the level played on until it
// is won, lost or the frame limit (the hold and eight seconds more) comes.
// Each pour is drawn from (seed, level key, try number) alone, so a try gives
// the same pour whichever process plays it and in whatever order; the engine
// runs from the solver's seed, so `brimtide-solve play KEY X FRAMES` plays a
// try again exactly.
#pragma once

#include <cstdint>
#include <string>

#include "tools/solver/LevelRunner.h"

namespace bt::solver {

inline constexpr float kShortestRandomHold = 0.2f;
inline constexpr float kLongestRandomHold = 6.0f;

struct RandomPour {
  /// Where across the visible width, 0 (left edge) to below 1 (right edge).
  float across = 0;
  int holdFrames = 0;
};

/// The pour of try `index` of level `key` under `seed`.
RandomPour DrawRandomPour(uint32_t seed, const std::string& key, int index);

struct PourOutcome {
  bool won = false;
  bool failed = false;
  int stars = 0;
  int particles = 0;
  /// The pour moved the duck, and at the frame limit the level is neither
  /// won nor lost with the duck and the water at rest. A duck the pour never
  /// reached has not come to rest anywhere new: another pour may still move it.
  bool rested = false;
  /// Rested, and the way on (when given) played from there did not win either.
  bool stuck = false;
  /// World x the pour was made at.
  float x = 0;
  std::string error;
  bool stopped = false;
};

/// Plays the pour on a fresh session. When the duck comes to rest and
/// `wayOn` is given (the level's stored winning plan), that plan is played
/// next, from where everything rests, to see whether the level can still be won.
PourOutcome PlayRandomPour(const std::string& key, const std::string& json, const RandomPour& pour,
                           const Plan* wayOn = nullptr);

/// The rest test at the frame limit, over its last kRestFrames: the duck's
/// track fits in a square of kRestSpan (a floating duck bobs but goes
/// nowhere), no water left or entered play and the water's centre moved
/// less than kWaterRestTravel.
inline constexpr int kRestFrames = 120;
inline constexpr float kRestSpan = 1.0f;
inline constexpr float kWaterRestTravel = 0.25f;
/// A duck moved less than this from where it rests half a second in was not reached.
inline constexpr float kDuckReached = 0.25f;

}  // namespace bt::solver
