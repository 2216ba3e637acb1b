/*
 * Measures how hard levels are from simulated random pours and formats the results as text.
 * TallyRandomPours plays a span of tries and counts the outcomes. Tallies of separate spans can be
 * added together before the shares are worked out. DifficultyRow and ChapterSummary then read
 * finished LevelDifficulty records and play nothing themselves. A record with a problem text gets
 * a short row and is left out of the summary, so callers must fill in `problem` before they
 * format.
 */
#include "tools/solver/Difficulty.h"

#include <cstdio>
#include <map>

#include "content/LevelTemplate.h"
#include "level/LevelData.h"
#include "tools/solver/RandomPours.h"
#include "tools/solver/StopSignal.h"

namespace bt::solver {

// Adds raw counts, not shares, so the tallies of tries 0..50 and 50..100 sum to what one tally
// over 0..100 would hold.
PourTally& PourTally::operator+=(const PourTally& o) {
  tries += o.tries;
  wins += o.wins;
  threeStars += o.threeStars;
  rested += o.rested;
  stuck += o.stuck;
  return *this;
}

// The pour is drawn from the seed, key and try index, not from a running generator, so a level's
// tries can be split into spans at any point. `error` and `stopped` are set here but never
// cleared: the caller must pass them in empty and false. After an early end the tally still holds
// the tries finished before it.
PourTally TallyRandomPours(const std::string& key, const std::string& json, uint32_t seed, int from, int to,
                           const Plan* wayOn, std::string& error, bool& stopped, std::vector<std::string>* lines) {
  PourTally t;
  for (int i = from; i < to; ++i) {
    if (StopRequested()) {
      stopped = true;
      break;
    }
    RandomPour pour = DrawRandomPour(seed, key, i);
    PourOutcome o = PlayRandomPour(key, json, pour, wayOn);
    // A pour that was interrupted or failed to load leaves the loop before it is counted, so
    // `tries` stays the right divisor for the shares.
    if (o.stopped) {
      stopped = true;
      break;
    }
    if (!o.error.empty()) {
      error = o.error;
      break;
    }
    ++t.tries;
    // The bools add 0 or 1. A three-star win counts in both `wins` and `threeStars`.
    t.wins += o.won;
    t.threeStars += o.won && o.stars >= 3;
    t.rested += o.rested;
    t.stuck += o.stuck;
    if (lines) lines->push_back(PourLine(key, i, pour.holdFrames, o.x, o));
  }
  return t;
}

namespace {

// The arguments go straight to snprintf, so strings must be passed as c_str(). The result holds at
// most 511 characters.
std::string Format(const char* format, auto... args) {
  char line[512];
  std::snprintf(line, sizeof line, format, args...);
  return line;
}

float Share(int part, int tries) { return tries > 0 ? static_cast<float>(part) / static_cast<float>(tries) : 0; }
// With no tries this gives "-" where Share gives 0, so an unmeasured level does not read as 0%. 12
// of 200 gives "6.0%".
std::string Percent(int part, int tries) { return tries > 0 ? Format("%.1f%%", 100.0 * Share(part, tries)) : "-"; }

// The third star's entry, cut to a whole number of particles. 0 means the level has fewer than
// three entries, and the row shows it as "-".
int ThreeStarLimit(const std::string& key) {
  LevelData data(key, 0);
  const std::vector<float>& t = data.StarWaterCount();
  return t.size() >= 3 ? static_cast<int>(t[2]) : 0;
}

// Strictly more than the limit: with 200 tries, 40 stuck pours are exactly 0.20 and not flagged,
// 41 are. Without tries the share is 0, so nothing is flagged.
bool Stuck(const LevelDifficulty& l) { return Share(l.pours.stuck, l.pours.tries) > kStuckShare; }
bool Rests(const LevelDifficulty& l) { return Share(l.pours.rested, l.pours.tries) > kStuckShare; }

}  // namespace

// The order of the tests matters: a stuck pour has also come to rest, so `stuck` is asked before
// `rested`. Nine significant digits are enough to read the same float back from the printed
// command.
std::string PourLine(const std::string& key, int index, int holdFrames, float x, const PourOutcome& o) {
  std::string outcome = o.won      ? Format("won, %d stars, %d particles", o.stars, o.particles)
                        : o.failed ? std::string("lost")
                        : o.stuck  ? std::string("stuck")
                        : o.rested ? std::string("at rest, the stored plan wins from there")
                                   : std::string("not won");
  return Format("%s pour %d: play %s %.9g %d -> %s", key.c_str(), index, key.c_str(), static_cast<double>(x),
                holdFrames, outcome.c_str());
}

// The column widths must match those in DifficultyRow, or the table no longer lines up.
std::string DifficultyHeader() {
  return Format("%-6s %5s %5s %5s %7s %7s %7s %7s %-5s  %s\n", "level", "limit", "least", "runs", "wins", "3-star",
                "at-rest", "stuck", "flag", "least-water plan");
}

// A level with a problem shows that text in place of the figures. Otherwise STUCK takes precedence
// over RESTS, since it is the stronger finding.
std::string DifficultyRow(const LevelDifficulty& l) {
  if (!l.problem.empty()) return Format("%-6s %s\n", l.key.c_str(), l.problem.c_str());
  int limit = ThreeStarLimit(l.key);
  std::string least = l.least.found ? std::to_string(l.least.result.particles) : "-";
  std::string plan = l.least.found ? l.least.plan.Describe() : "no three-star plan found";
  return Format("%-6s %5s %5s %5d %7s %7s %7s %7s %-5s  %s\n", l.key.c_str(),
                limit ? std::to_string(limit).c_str() : "-", least.c_str(), l.least.runs,
                Percent(l.pours.wins, l.pours.tries).c_str(), Percent(l.pours.threeStars, l.pours.tries).c_str(),
                Percent(l.pours.rested, l.pours.tries).c_str(), Percent(l.pours.stuck, l.pours.tries).c_str(),
                Stuck(l) ? "STUCK" : Rests(l) ? "RESTS" : "", plan.c_str());
}

std::string ChapterSummary(const std::vector<LevelDifficulty>& levels) {
  // Chapters in the order their first level comes.
  std::vector<std::string> order;
  // The map sorts by chapter id, so `order` keeps the order of appearance. The pointers refer into
  // `levels`, which must not change while they are used.
  std::map<std::string, std::vector<const LevelDifficulty*>> chapters;
  for (const LevelDifficulty& l : levels) {
    // Levels without a measure are skipped, so a step below may compare two levels that were not
    // neighbours in the input.
    if (!l.problem.empty() || l.pours.tries == 0) continue;
    const LevelTemplate* row = LevelTemplate::Tem(l.key);
    std::string chapter = row ? row->chapterId : "?";
    // Must come before the [] on the next line, which creates the entry and would make the chapter
    // look already seen.
    if (!chapters.count(chapter)) order.push_back(chapter);
    chapters[chapter].push_back(&l);
  }
  std::string text;
  for (size_t c = 0; c < order.size(); ++c) {
    const auto& ls = chapters[order[c]];
    text += Format("chapter %s (%s..%s)\n", order[c].c_str(), ls.front()->key.c_str(), ls.back()->key.c_str());
    std::string wins = "  wins    ", three = "  3-star  ", least = "  least   ";
    for (const LevelDifficulty* l : ls) {
      wins += Format(" %5.1f", 100.0 * Share(l->pours.wins, l->pours.tries));
      three += Format(" %5.1f", 100.0 * Share(l->pours.threeStars, l->pours.tries));
      least += l->least.found ? Format(" %5d", l->least.result.particles) : "     -";
    }
    text += wins + "  (% of random pours)\n" + three + "\n" + least + "  (particles)\n";
    if (c == 0) {
      // Difficulty rises: fewer random pours win towards the end; gently: no
      // level is a wall or a dip against the one before it.
      size_t n = std::min<size_t>(3, ls.size());
      float first = 0, last = 0;
      for (size_t i = 0; i < n; ++i) {
        // Dividing by n while adding gives the mean. With fewer than six levels the two groups
        // overlap: of four, the first three are 1-3 and the last three 2-4. A single level is
        // compared with itself and so never counts as rising.
        first += Share(ls[i]->pours.wins, ls[i]->pours.tries) / static_cast<float>(n);
        last += Share(ls[ls.size() - 1 - i]->pours.wins, ls[ls.size() - 1 - i]->pours.tries) / static_cast<float>(n);
      }
      std::string steps;
      for (size_t i = 1; i < ls.size(); ++i) {
        // Positive means easier than the level before. A fall from 0.60 to 0.30 is listed as -30;
        // both directions count against gentleness.
        float step = Share(ls[i]->pours.wins, ls[i]->pours.tries) - Share(ls[i - 1]->pours.wins, ls[i - 1]->pours.tries);
        if (step > kGentleStep || step < -kGentleStep)
          steps += Format(" %s->%s %+.0f", ls[i - 1]->key.c_str(), ls[i]->key.c_str(), 100.0 * step);
      }
      bool rises = last < first;
      text += Format("  rises gently: %s (first three win %.1f%%, last three %.1f%%%s%s)\n",
                     rises && steps.empty() ? "yes" : "no", 100.0 * first, 100.0 * last,
                     steps.empty() ? "" : Format("; steps over %.0f points:", 100.0 * kGentleStep).c_str(),
                     steps.c_str());
    } else {
      // A share equal to the goal misses it: 20 of 200 pours is listed, 19 of 200 is not.
      std::string over;
      for (const LevelDifficulty* l : ls)
        if (Share(l->pours.threeStars, l->pours.tries) >= kLaterChapterThreeStarShare)
          over += " " + l->key + " (" + Percent(l->pours.threeStars, l->pours.tries) + ")";
      double goal = 100.0 * kLaterChapterThreeStarShare;
      text += Format("  three stars from fewer than %.0f%% of random pours: %s%s%s\n", goal, over.empty() ? "yes" : "no",
                     over.empty() ? "" : Format("; at or over %.0f%%:", goal).c_str(), over.c_str());
    }
  }
  // These two lists run over the levels of all chapters together.
  std::string rests, stuck;
  for (const LevelDifficulty& l : levels) {
    if (!l.problem.empty()) continue;
    if (Rests(l)) rests += " " + l.key + " (" + Percent(l.pours.rested, l.pours.tries) + ")";
    if (Stuck(l)) stuck += " " + l.key + " (" + Percent(l.pours.stuck, l.pours.tries) + ")";
  }
  text += Format("duck at rest, neither won nor lost, in more than %.0f%% of random pours:", 100.0 * kStuckShare) +
          (rests.empty() ? std::string(" none") : rests) + "\n";
  text += Format("  and stuck there (the stored plan does not win from there) in more than %.0f%%:",
                 100.0 * kStuckShare) +
          (stuck.empty() ? std::string(" none") : stuck) + "\n";
  return text;
}

}  // namespace bt::solver
