// The difficulty of the built-in levels as the solver measures it: per level
// the least water that wins with three stars (LeastWater.h) and the shares of
// simple random pours (RandomPours.h) that win, win with three stars and
// leave the duck stuck; per chapter whether the curve meets its goals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/solver/LeastWater.h"
#include "tools/solver/RandomPours.h"

namespace bt::solver {

/// What a span of random pours of one level came to.
struct PourTally {
  int tries = 0;
  int wins = 0;
  int threeStars = 0;
  /// The duck came to rest somewhere new, neither won nor lost (RandomPours.h).
  int rested = 0;
  /// Rested, and the stored plan played from there did not win either.
  int stuck = 0;

  PourTally& operator+=(const PourTally& o);
};

/// Plays tries [from, to) of the level's random pours under `seed`. An error
/// (the level does not load) or a stop ends it early; `stopped` says which.
/// `wayOn` is the level's stored plan (may be null). With `lines`, one line
/// per try is added to it (PourLine).
PourTally TallyRandomPours(const std::string& key, const std::string& json, uint32_t seed, int from, int to,
                           const Plan* wayOn, std::string& error, bool& stopped,
                           std::vector<std::string>* lines = nullptr);

/// "1012 pour 3: play 1012 -2.13700008 86 -> won, 3 stars, 45 particles": the
/// try and the command that plays it again.
std::string PourLine(const std::string& key, int index, int holdFrames, float x, const PourOutcome& outcome);

struct LevelDifficulty {
  std::string key;
  /// Why the level has no measure ("does not load: ...", "stopped"); empty when measured.
  std::string problem;
  LeastWaterOutcome least;
  PourTally pours;
  /// One PourLine per try, in try order, when asked for (--pours).
  std::vector<std::string> pourLines;
};

/// A level is flagged RESTS when the duck comes to rest (neither won nor lost)
/// in more than this share of its random pours, STUCK when it is stuck there.
inline constexpr float kStuckShare = 0.20f;
/// The goal for every chapter after the first: fewer random pours than this win with three stars.
inline constexpr float kLaterChapterThreeStarShare = 0.10f;
/// The first chapter rises gently: its last three levels' mean win share is
/// below its first three's, and the win share moves by at most this much
/// (in shares of 1) from one level to the next.
inline constexpr float kGentleStep = 0.25f;

/// The table's header, and its row for one level: key, three-star limit,
/// least water, runs spent finding it, shares of wins, three-star wins, ducks
/// at rest and stuck ducks, a flag, the least-water plan.
std::string DifficultyHeader();
std::string DifficultyRow(const LevelDifficulty& level);

/// Per chapter (the levels' LevelTemplate rows, in the order the levels
/// come): the shares along the chapter and whether its goal is met; then
/// the levels where the duck is commonly stuck.
std::string ChapterSummary(const std::vector<LevelDifficulty>& levels);

}  // namespace bt::solver
