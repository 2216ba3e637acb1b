/*
 * Turns stored solver plans into hint scripts and puts them into the level documents. HintStepsFor
 * and PlanFor convert between a plan counted in frames and hint steps timed in seconds, and they
 * must agree on how many frames an action takes. HintsCommand makes the steps, splices their text
 * into the document with WithHintScript and writes it if it changed. On request it then plays the
 * hint itself under several seeds, or with the small errors NearMiss adds, to tell how reliable it
 * is.
 */
#include "tools/solver/HintScripts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <system_error>

#include "engine/core/Json.h"
#include "engine/core/ParseNumber.h"
#include "engine/resources/AtomicFile.h"
#include "engine/resources/InstallPaths.h"
#include "format/JsonText.h"
#include "format/LevelLimits.h"
#include "tools/solver/LevelFiles.h"
#include "tools/solver/LevelRunner.h"
#include "tools/solver/StopSignal.h"

namespace bt::solver {

namespace {

// Frames per second, used for conversion in both directions.
constexpr float kFps = 60;
// Where a replayed pour presses: above every level object, as the solver does.
constexpr float kPressY = 16;

/// Frames as seconds to the hundredth: 119 -> 1.98. The solver reads a tap's
/// time back as lround(t × 60), which gives the same frame again.
float Seconds(int frames) { return static_cast<float>(std::lround(frames * 100.0 / kFps)) / 100.0f; }

}  // namespace

Result<std::vector<HintStep>> HintStepsFor(const Plan& plan, int endFrame) {
  using R = Result<std::vector<HintStep>>;
  std::vector<HintStep> steps;
  int now = 0;
  bool pressed = false;
  int pourStart = 0;
  float pourX = 0;
  // An `endFrame` of 0 or less means the whole plan is used.
  const bool cut = endFrame > 0;
  // Closes the open pour, if there is one, and adds it as a step. A hold that runs past `endFrame`
  // is shortened to it, and a pour of no frames is dropped.
  auto endPour = [&] {
    int end = cut ? std::min(now, endFrame) : now;
    if (pressed && end > pourStart)
      steps.push_back(HintStep::Pour(Seconds(pourStart), {pourX, kPourFingerY}, Seconds(end - pourStart)));
    pressed = false;
  };
  for (const PlanStep& s : plan.steps) {
    // Steps that would start at or after the end frame are not shown.
    if (cut && now >= endFrame) break;
    switch (s.op) {
      case PlanStep::Op::Press:
        // A press while the finger is still down closes the earlier pour first, so it is not lost.
        endPour();
        pressed = true;
        pourStart = now;
        pourX = s.x;
        break;
      case PlanStep::Op::Move:
        // The hint has no moving finger: the pour goes on from the new point.
        if (pressed && s.x != pourX) {
          // The old pour must be closed before `pourX` changes, since endPour reads it. It also
          // clears `pressed`, which is why that is set again.
          endPour();
          pressed = true;
          pourStart = now;
          pourX = s.x;
        }
        break;
      case PlanStep::Op::Release:
        endPour();
        break;
      case PlanStep::Op::Tap:
        endPour();
        steps.push_back(HintStep::Tap(Seconds(now), {s.x, s.y}));
        // A tap takes two frames; PlanFor counts the same two, which keeps later steps on time.
        now += 2;
        break;
      case PlanStep::Op::Hold:
      case PlanStep::Op::Wait:
        now += s.frames;
        break;
    }
  }
  // A plan may end with the finger still down; without this its last pour would be missing.
  endPour();
  if (steps.empty()) return R::Fail("the plan neither pours nor taps, so there is nothing to show");
  if (steps.size() > limits::kMaxHintSteps)
    return R::Fail("the plan makes " + std::to_string(steps.size()) + " hint steps; a level holds at most " +
                   std::to_string(limits::kMaxHintSteps));
  return steps;
}

// The way back from hint steps to a playable plan. Presses and releases take no frames of their
// own; only waits, holds and taps move the clock.
Plan PlanFor(const std::vector<HintStep>& steps) {
  Plan plan;
  int now = 0;
  for (const HintStep& s : steps) {
    int due = static_cast<int>(std::lround(s.time * kFps));
    // A step already due gets no wait and follows at once. After a pour of 86 frames from 0, a
    // step at 1.98 s is due at frame 119 and waits 33 frames.
    if (due > now) {
      plan.steps.push_back(PlanStep::Wait(due - now));
      now = due;
    }
    if (s.kind == HintStep::Kind::Tap) {
      plan.steps.push_back(PlanStep::Tap(s.at.x, s.at.y));
      now += 2;
      continue;
    }
    int hold = static_cast<int>(std::lround(s.holdSeconds * kFps));
    plan.steps.push_back(PlanStep::Press(s.at.x, kPressY));
    plan.steps.push_back(PlanStep::Hold(hold));
    plan.steps.push_back(PlanStep::Release());
    now += hold;
  }
  return plan;
}

// Shifts the pours by `dx` and changes their holds by `holdFrames`, which may be negative. Taps
// keep their place, but later steps move in time with the longer or shorter pours before them.
std::vector<HintStep> NearMiss(const std::vector<HintStep>& steps, float dx, int holdFrames) {
  std::vector<HintStep> out;
  float late = 0;  // seconds the steps so far ran past the shown times
  for (HintStep s : steps) {
    // `late` is negative after shortened pours, so the time is kept from falling below 0.
    s.time = std::max(0.0f, s.time + late);
    if (s.kind == HintStep::Kind::Pour) {
      // A pour lasts at least one frame. A hold of 0.10 s shortened by 12 frames would be -0.10 s
      // and becomes 1/60 s instead. `late` then takes the change really made, about -0.083 s, not
      // the -0.20 s asked for.
      const float hold = std::max(1.0f / kFps, s.holdSeconds + holdFrames / kFps);
      late += hold - s.holdSeconds;
      s.holdSeconds = hold;
      s.at.x += dx;
    }
    out.push_back(s);
  }
  return out;
}

// Replaces only the hint's text and leaves the rest of the document as it was, byte for byte.
// Parsing serves to check the document and find the old value; the parsed form is not written out
// again.
Result<std::string> WithHintScript(const std::string& json, const std::string& script) {
  using R = Result<std::string>;
  if (!JsonNestingWithin(json, limits::kMaxDocumentDepth)) return R::Fail("the level nests too deep to read");
  Json doc = Json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return R::Fail("the level is not a JSON object");
  const std::string value = "\"" + EscapeJsonString(script) + "\"";
  auto hint = doc.find("tutorialHint");
  if (hint == doc.end()) {
    // The document is known to be an object, so the first brace is its own. The hint becomes the
    // first member, and an empty object gets no comma after it.
    size_t open = json.find('{');
    return json.substr(0, open + 1) + "\"tutorialHint\":" + value + (doc.empty() ? "" : ",") + json.substr(open + 1);
  }
  const std::string head = "{\"tutorialHint\":";
  if (!hint->is_string() || json.compare(0, head.size(), head) != 0)
    return R::Fail("the document does not begin with {\"tutorialHint\":\"...\" (save it with the editor first)");
  // The old value is escaped again and compared with the text, because its length decides where
  // the rest begins. A value spelled with other escapes could have another length, and the cut
  // would fall in the wrong place.
  const std::string old = "\"" + EscapeJsonString(hint->get<std::string>()) + "\"";
  if (json.compare(head.size(), old.size(), old) != 0)
    return R::Fail("the document's \"tutorialHint\" is not written the way the document writer writes it");
  return head + value + json.substr(head.size() + old.size());
}

namespace {

int HintsUsage() {
  std::cerr << "usage: brimtide-solve hints [KEY...] [--solutions FILE] [--levels DIR] [--check] [--seeds N]\n"
               "                            [--sweep] [--sweep-floor N]\n"
               "  writes each level's hint script, made from its stored plan, into levels/<key>.json\n"
               "  --check    write nothing; exit 1 when a document's hint differs from its plan's\n"
               "  --seeds N  also follow each hint at once under the seeds 1..N and say how often it wins\n"
               "  --sweep    also follow each hint a little off (x +-0.25, hold +-6/+-12 frames, 15 ways)\n"
               "             and say how many of those win with three stars\n"
               "  --sweep-floor N  with --sweep, exit 1 when a level's three-star near misses are fewer than N\n";
  return 2;
}

}  // namespace

// A failing level is reported and the rest still run; the exit code is then 1. Wrong usage gives
// 2.
int HintsCommand(int argc, char** argv) {
  std::vector<std::string> keys;
  std::filesystem::path levels, solutionsFile;
  bool check = false;
  int seeds = 0;
  bool sweep = false;
  int sweepFloor = 0;
  for (int i = 2; i < argc; ++i) {
    std::string s = argv[i];
    if (s == "--check") check = true;
    else if (s == "--seeds" && i + 1 < argc) {
      std::optional<int> n = ParseNumberIn(std::string_view(argv[++i]), 1, 1000);
      if (!n) return HintsUsage();
      seeds = *n;
    } else if (s == "--sweep") sweep = true;
    else if (s == "--sweep-floor" && i + 1 < argc) {
      char* end = nullptr;
      long n = std::strtol(argv[++i], &end, 10);
      if (!end || *end || n < 0 || n > kSweepVariants) return HintsUsage();
      sweepFloor = static_cast<int>(n);
    } else if (s == "--levels" && i + 1 < argc) levels = argv[++i];
    else if (s == "--solutions" && i + 1 < argc) solutionsFile = argv[++i];
    else if (!s.empty() && s[0] == '-') return HintsUsage();
    else keys.push_back(s);
  }
  // A floor has no meaning without the sweep that it is compared with.
  if (sweepFloor > 0 && !sweep) return HintsUsage();
  if (keys.empty()) keys = OfficialKeys();
  if (levels.empty()) {
    // An installed copy never rewrites the package's own documents.
    if (!check && InstallPaths::DataDir()) {
      std::cerr << "brimtide-solve: hints writes into the installed data folder by default; give --levels DIR\n";
      return 2;
    }
    levels = LevelsDir();
  }
  if (solutionsFile.empty()) solutionsFile = levels / "solutions.json";
  auto solutions = ReadSolutions(solutionsFile);
  if (!solutions) {
    std::cerr << "brimtide-solve: " << solutions.error() << "\n";
    return 1;
  }
  bool ok = true;
  for (const std::string& key : keys) {
    if (StopRequested()) break;
    // Also prints a row with "-" to stdout, so the level does not vanish from the table.
    auto fail = [&](const std::string& why) {
      std::cerr << "brimtide-solve: level " << key << ": " << why << "\n";
      std::printf("%-6s -\n", key.c_str());
      ok = false;
    };
    auto it = solutions->find(key);
    if (it == solutions->end()) {
      fail("no stored plan in " + solutionsFile.string());
      continue;
    }
    // The stored frame cuts the hint, so actions of the plan from that frame on are left out.
    auto steps = HintStepsFor(it->second.plan, it->second.frame);
    if (!steps) {
      fail(steps.error());
      continue;
    }
    const std::string script = HintScript::Format(*steps);
    auto json = ReadLevel(key, levels);
    if (!json) {
      fail(json.error());
      continue;
    }
    auto updated = WithHintScript(*json, script);
    if (!updated) {
      fail(updated.error());
      continue;
    }
    // Compares whole documents. An unchanged one is not rewritten, and under --check a difference
    // is a failure.
    const bool same = *updated == *json;
    if (check && !same) {
      fail("its hint is not the one its stored plan gives; run brimtide-solve hints");
      continue;
    }
    if (!check && !same) {
      auto written = AtomicFile::Write(levels / (key + ".json"), *updated);
      if (!written) {
        fail(written.error());
        continue;
      }
    }
    std::string trials;
    if (seeds > 0) {
      // How sure the hint is: a plan that wins only under its own seed makes
      // a hint that often fails the player.
      int wins = 0, threeStars = 0;
      for (int seed = 1; seed <= seeds && !StopRequested(); ++seed) {
        RunOptions o;
        o.seed = static_cast<uint32_t>(seed);
        // Plays the hint turned back into a plan, not the stored plan, so rounding and the
        // replaced finger moves are part of the test.
        RunResult r = RunPlan(key, *updated, PlanFor(*steps), o);
        wins += r.won ? 1 : 0;
        threeStars += r.won && r.stars >= 3 ? 1 : 0;
      }
      trials = "  wins " + std::to_string(wins) + "/" + std::to_string(seeds) + ", three stars " +
               std::to_string(threeStars) + "/" + std::to_string(seeds);
    }
    if (sweep) {
      // How forgiving the hint is: a player's finger lands a few pixels off
      // and lifts a little early or late. Played under the plan's own seed,
      // so the count is the same on every run, and for as long as a player
      // watches a duck that is still on its way.
      int threeStars = 0;
      RunOptions o;
      // A stored seed of 0 keeps the default of RunOptions.
      if (it->second.seed != 0) o.seed = it->second.seed;
      for (float dx : kSweepDx)
        for (int dh : kSweepHolds) {
          // This leaves only the inner loop; the outer one comes back here and breaks again
          // without playing anything.
          if (StopRequested()) break;
          const Plan near = PlanFor(NearMiss(*steps, dx, dh));
          // The wait after the plan fills up the total watching time: a plan of 200 frames gets
          // kSweepWatchFrames - 200 more, but never fewer than play::kSettleFrames.
          o.settleFrames = std::max(play::kSettleFrames, kSweepWatchFrames - near.Frames());
          RunResult r = RunPlan(key, *updated, near, o);
          threeStars += r.won && r.stars >= 3 ? 1 : 0;
        }
      trials += "  sweep " + std::to_string(threeStars) + "/" + std::to_string(kSweepVariants);
      // Without --sweep-floor the floor is 0, and no count is below that.
      if (threeStars < sweepFloor) {
        std::cerr << "brimtide-solve: level " << key << ": only " << threeStars << " of " << kSweepVariants
                  << " near misses of its hint win with three stars (the floor is " << sweepFloor << ")\n";
        ok = false;
      }
    }
    std::printf("%-6s %s%s%s\n", key.c_str(), script.c_str(), same ? "" : "  (written)", trials.c_str());
    std::fflush(stdout);
  }
  // A stop takes precedence over the levels' own result.
  if (StopRequested()) return StopExitCode();
  return ok ? 0 : 1;
}

}  // namespace bt::solver
