// The solver's measures of a level's difficulty: the random pours a player
// who does not think makes, the least water that wins with three stars, the
// chapter verdicts and the object kinds the levels use.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "tools/solver/Difficulty.h"
#include "tools/solver/LevelFiles.h"
#include "tools/solver/ObjectKinds.h"
#include "tools/solver/RandomPours.h"

namespace bt::solver {
namespace {

TEST(RandomPours, EachTryIsFixedByItsSeedLevelAndNumberAndTheTriesSpanThePourRanges) {
  // Draws the same try twice. Both fields are compared exactly, because a try has to be repeatable
  // from its three arguments alone.
  RandomPour a = DrawRandomPour(7, "1001", 3), again = DrawRandomPour(7, "1001", 3);
  EXPECT_EQ(a.across, again.across);
  EXPECT_EQ(a.holdFrames, again.holdFrames);
  // Changes one argument at a time. A pour counts as the same only if both fields match, so a
  // chance match in one of them does not fail the test.
  for (RandomPour other : {DrawRandomPour(8, "1001", 3), DrawRandomPour(7, "1002", 3), DrawRandomPour(7, "1001", 4)})
    EXPECT_FALSE(other.across == a.across && other.holdFrames == a.holdFrames);

  // Each extreme starts at the far end of its range, so the draws themselves set the final values;
  // 1 << 30 is far longer than any hold expected here.
  float lowest = 1, highest = 0, sum = 0;
  int shortest = 1 << 30, longest = 0;
  std::set<std::pair<float, int>> pours;
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    RandomPour p = DrawRandomPour(1, "1011", i);
    ASSERT_GE(p.across, 0.0f);
    ASSERT_LT(p.across, 1.0f);
    lowest = std::min(lowest, p.across), highest = std::max(highest, p.across), sum += p.across;
    shortest = std::min(shortest, p.holdFrames), longest = std::max(longest, p.holdFrames);
    pours.insert({p.across, p.holdFrames});
  }
  // Across the whole width, evenly; held 0.2 to 6 s.
  EXPECT_LT(lowest, 0.01f);
  EXPECT_GT(highest, 0.99f);
  // The mean of 4000 even draws has a standard error of about 0.0046, so 0.02 leaves more than
  // four of them. The seed is fixed, so the result does not vary from run to run.
  EXPECT_NEAR(sum / n, 0.5f, 0.02f);
  // At 60 frames a second 0.2 s is 12 frames and 6 s is 360. Those two limits are strict, while
  // the checks beside them let the extremes fall up to two frames short, since random draws need
  // not hit the ends.
  EXPECT_GE(shortest, 12);
  EXPECT_LE(shortest, 14);
  EXPECT_LE(longest, 360);
  EXPECT_GE(longest, 358);
  // Allows at most four repeated pairs among the 4000 tries, which shows that place and length
  // vary independently enough to give distinct pours.
  EXPECT_GT(pours.size(), static_cast<size_t>(n - 5));
}

// A walled box holding the duck, the tub far out of its reach.
constexpr const char* kBoxedDuck =
    R"({"tutorialHint":"","root":[)"
    R"({"sx":12,"sy":0.6,"r":0,"px":0,"py":0,"prefabType":"Wall","type":"Primitives"},)"
    R"({"sx":0.6,"sy":5,"r":0,"px":-6,"py":2.5,"prefabType":"Wall","type":"Primitives"},)"
    R"({"sx":0.6,"sy":5,"r":0,"px":6,"py":2.5,"prefabType":"Wall","type":"Primitives"},)"
    R"({"sx":1.5,"sy":1.5,"r":0,"px":2,"py":1.1,"prefabType":"","type":"Duck"},)"
    R"({"sx":1.6,"sy":1.6,"r":0,"px":12,"py":-15,"prefabType":"","type":"Bathtub"}]})";

// A duck on a long floor, the tub below its open right end: a long pour
// behind the duck washes it home, a short one only nudges it.
constexpr const char* kDuckOnAFloor =
    R"({"tutorialHint":"","root":[)"
    R"({"sx":14,"sy":0.6,"r":0,"px":0,"py":0,"prefabType":"Wall","type":"Primitives"},)"
    R"({"sx":0.6,"sy":5,"r":0,"px":-7,"py":2.5,"prefabType":"Wall","type":"Primitives"},)"
    R"({"sx":1.5,"sy":1.5,"r":0,"px":-3,"py":1.1,"prefabType":"","type":"Duck"},)"
    R"({"sx":1.6,"sy":1.6,"r":0,"px":9,"py":-6,"prefabType":"","type":"Bathtub"},)"
    R"({"sx":0.6,"sy":5,"r":0,"px":10.5,"py":-4,"prefabType":"Wall","type":"Primitives"}]})";

// The pour at world x (the view spans -15 to 15).
RandomPour PourAt(float x, float seconds) { return {(x + 15) / 30, static_cast<int>(seconds * 60)}; }

// A plan with a single pour from height 16. It adds no wait after the release, so its length is
// just the hold.
Plan Pour(float x, int frames) { return Plan{{PlanStep::Press(x, 16), PlanStep::Hold(frames), PlanStep::Release()}}; }

TEST(RandomPours, ADuckLeftAtRestIsStuckUnlessTheLevelsPlanStillWinsFromThere) {
  // World x 1 becomes (1 + 15) / 30 = 0.533 across and 1.5 s becomes 90 frames. The point lies
  // between the box walls at -6 and 6, close to the duck at 2. The outcome gives x back in world
  // units, hence the small tolerance for the way there and back.
  PourOutcome boxed = PlayRandomPour("1001", kBoxedDuck, PourAt(1, 1.5f));
  ASSERT_EQ(boxed.error, "");
  EXPECT_NEAR(boxed.x, 1, 0.01f);
  EXPECT_FALSE(boxed.won || boxed.failed);
  EXPECT_TRUE(boxed.rested) << "the pour moved the duck and everything came to rest";
  EXPECT_TRUE(boxed.stuck);

  // Pours at -12, outside the left wall at -6. The duck is not moved, and a duck that was never
  // moved counts as neither rested nor stuck.
  PourOutcome missed = PlayRandomPour("1001", kBoxedDuck, PourAt(-12, 1.5f));
  EXPECT_FALSE(missed.won || missed.failed);
  EXPECT_FALSE(missed.rested || missed.stuck) << "the water never reached the duck";

  // Nudged along the floor: the long pour still washes it home; a pour
  // far from it does not.
  Plan home = Pour(-5, 300), elsewhere = Pour(12, 300);
  // The random pour lasts 40 frames at x -5, just behind the duck at -3, and is too short to win.
  // The plan passed in then decides the verdict: 300 frames at the same place carry the duck home
  // from where it rests, so it is not stuck.
  PourOutcome nudged = PlayRandomPour("1001", kDuckOnAFloor, PourAt(-5, 40 / 60.0f), &home);
  EXPECT_FALSE(nudged.won || nudged.failed);
  EXPECT_TRUE(nudged.rested);
  EXPECT_FALSE(nudged.stuck) << "the level's plan wins from where the duck rests";
  // Repeats the same pour with a plan that pours at 12, beyond the wall at 10.5. Only the plan
  // differs from the case above, so the change to stuck comes from the plan alone.
  PourOutcome nowhere = PlayRandomPour("1001", kDuckOnAFloor, PourAt(-5, 40 / 60.0f), &elsewhere);
  EXPECT_TRUE(nowhere.rested && nowhere.stuck);

  auto level = ReadLevel("1001");
  ASSERT_TRUE(level) << level.error();
  // A three-second pour, 180 frames, in a shipped level. A win rules out the other verdicts, so
  // rested and stuck stay false.
  PourOutcome won = PlayRandomPour("1001", *level, PourAt(-9, 3));
  EXPECT_TRUE(won.won);
  EXPECT_FALSE(won.rested || won.stuck);
  EXPECT_GT(won.particles, 0);

  // A duck record without position or size comes back as text in error, so callers have to look at
  // that field before they use the verdicts.
  PourOutcome broken = PlayRandomPour("1001", R"({"root":[{"type":"Duck"}]})", PourAt(0, 1));
  EXPECT_NE(broken.error, "");
}

Plan Steps(std::vector<PlanStep> steps) { return Plan{std::move(steps)}; }

TEST(LeastWater, ShorteningAPourKeepsTheLaterTapsOnTime) {
  using S = PlanStep;
  struct Case {
    const char* name;
    Plan plan;
    int by;
    std::string after;
  };
  // Cutting 40 frames from a hold of 100 leaves 60, and the 40 frames go into a wait after the
  // release if steps follow: a wait of 20 grows to 60, and where there was none a new wait of 40
  // is put in. A pour with nothing after it gets no wait, and steps before it stay as they are. A
  // hold of 10 stops at 1 instead of going negative.
  Case cases[] = {
      {"a lone pour", Steps({S::Press(1, 16), S::Hold(100), S::Release()}), 40, "press(1,16) hold 60 release"},
      {"a wait after", Steps({S::Press(1, 16), S::Hold(100), S::Release(), S::Wait(20), S::Tap(2, 3)}), 40,
       "press(1,16) hold 60 release wait 60 tap(2,3)"},
      {"a tap at once", Steps({S::Press(1, 16), S::Hold(100), S::Release(), S::Tap(2, 3)}), 40,
       "press(1,16) hold 60 release wait 40 tap(2,3)"},
      {"taps first", Steps({S::Wait(30), S::Tap(2, 3), S::Press(1, 16), S::Hold(100), S::Release()}), 40,
       "wait 30 tap(2,3) press(1,16) hold 60 release"},
      {"never below a frame", Steps({S::Press(1, 16), S::Hold(10), S::Release()}), 40, "press(1,16) hold 1 release"},
      {"no pour", Steps({S::Wait(30), S::Tap(2, 3)}), 40, "wait 30 tap(2,3)"},
  };
  for (const Case& c : cases) {
    Plan shorter = ShortenPour(c.plan, c.by);
    EXPECT_EQ(shorter.Describe(), c.after) << c.name;
    // The taps after the pour keep their frame.
    if (c.plan.steps.back().op == S::Op::Tap) {
      // In the second case the plan lasts 100 + 20 + 2 = 122 frames before the cut and 60 + 60 + 2
      // = 122 after it, the 2 being the tap. The case without a pour also ends in a tap and passes
      // because nothing in it changes.
      EXPECT_EQ(shorter.Frames(), c.plan.Frames()) << c.name;
    }
  }
  // Only the press moves, from 1 to 0.5. The tap at 2 and the later move to 4 keep their places,
  // and the pour need not have a release.
  EXPECT_EQ(MovePour(Steps({S::Tap(2, 3), S::Press(1, 16), S::Hold(5), S::Move(4, 16)}), -0.5f).Describe(),
            "tap(2,3) press(0.5,16) hold 5 move(4,16)");
}

TEST(LeastWater, TheSearchBeatsTheStoredPlanWithinItsRunsAndItsPlanReplaysAsFound) {
  auto level = ReadLevel("1001");
  auto stored = ReadSolutions(LevelsDir() / "solutions.json");
  ASSERT_TRUE(level && stored);
  const Solution& known = stored->at("1001");
  LeastWaterOptions o;
  o.maxRuns = 24;
  LeastWaterOutcome least = FindLeastWater("1001", *level, known.plan, 400, o);
  ASSERT_TRUE(least.found);
  EXPECT_LE(least.runs, 24);
  // Equality is allowed: the search is given the stored plan and may find nothing cheaper within
  // its runs, but it must not return something worse.
  EXPECT_LE(least.result.particles, known.particles);
  EXPECT_EQ(least.result.stars, 3);
  RunResult again = RunPlan("1001", *level, least.plan);
  EXPECT_TRUE(again.won);
  EXPECT_EQ(again.particles, least.result.particles);

  // The same search again finds the same plan.
  EXPECT_EQ(FindLeastWater("1001", *level, known.plan, 400, o).plan.Describe(), least.plan.Describe());

  // A document that is not valid JSON gives found as false together with a reason, so the plan and
  // result are not to be used.
  LeastWaterOutcome broken = FindLeastWater("1001", "{", known.plan, 400, o);
  EXPECT_FALSE(broken.found);
  EXPECT_NE(broken.error, "");
}

// Fixes the number of pours at 100, so the counts passed in read directly as percentages.
LevelDifficulty Measured(const std::string& key, int wins, int threeStars, int rested, int stuck = 0) {
  LevelDifficulty d;
  d.key = key;
  d.pours = {100, wins, threeStars, rested, stuck};
  return d;
}

TEST(DifficultySummary, TheChapterVerdictsAndTheStuckFlagFollowTheShares) {
  struct Case {
    const char* name;
    std::vector<LevelDifficulty> levels;
    std::vector<std::string> says;
  };
  // Builds a first chapter from win counts alone, numbering the levels from 1001 in the order
  // given; three-star, rested and stuck counts stay 0.
  auto chapterOne = [](std::vector<int> wins) {
    std::vector<LevelDifficulty> ls;
    for (size_t i = 0; i < wins.size(); ++i) ls.push_back(Measured(std::to_string(1001 + i), wins[i], 0, 0));
    return ls;
  };
  // A gentle rise means the win share falls over the chapter without a big jump. Steps of 10 pass,
  // while the drop from 75 to 40 fails and is named as -35. One easy level gives two jumps, +40
  // and -50. Shares that climb by 5 throughout have no big step and still fail, because the levels
  // get easier. In the second chapter 9% is under the goal and exactly 10% is not; level 1001 with
  // 50% does not count there.
  Case cases[] = {
      {"a gentle rise", chapterOne({90, 80, 75, 70, 60, 55, 50, 40, 35, 30}), {"rises gently: yes"}},
      {"a wall", chapterOne({90, 85, 80, 75, 40, 35, 30, 25, 20, 15}), {"rises gently: no", "1004->1005 -35"}},
      {"steady steps", chapterOne({90, 80, 70, 60, 50, 40, 30, 20, 15, 10}), {"rises gently: yes"}},
      {"an easy level among hard ones", chapterOne({90, 80, 70, 60, 50, 90, 40, 30, 20, 10}),
       {"rises gently: no", "1005->1006 +40", "1006->1007 -50"}},
      {"no rise", chapterOne({30, 35, 40, 45, 50, 55, 60, 65, 70, 75}), {"rises gently: no"}},
      {"chapter two under its goal",
       {Measured("1001", 90, 50, 0), Measured("1011", 40, 9, 0), Measured("1012", 30, 0, 0)},
       {"three stars from fewer than 10% of random pours: yes"}},
      {"chapter two over its goal",
       {Measured("1001", 90, 50, 0), Measured("1011", 40, 10, 0), Measured("1012", 30, 12, 0)},
       {"pours: no; at or over 10%: 1011 (10.0%) 1012 (12.0%)"}},
      {"at rest and stuck only past a fifth",
       {Measured("1001", 50, 10, 20, 20), Measured("1002", 40, 0, 30, 21), Measured("1003", 40, 0, 30, 2)},
       {"in more than 20% of random pours: 1002 (30.0%) 1003 (30.0%)\n",
        "does not win from there) in more than 20%: 1002 (21.0%)\n"}},
  };
  for (const Case& c : cases) {
    std::string text = ChapterSummary(c.levels);
    for (const std::string& s : c.says) EXPECT_NE(text.find(s), std::string::npos) << c.name << ":\n" << text;
  }
  // The row uses the same strict limit of 20%: 21 stuck pours give STUCK, 21 rested with 2 stuck
  // give RESTS, and exactly 20 of both give neither mark.
  EXPECT_NE(DifficultyRow(Measured("1002", 40, 0, 30, 21)).find("STUCK"), std::string::npos);
  EXPECT_NE(DifficultyRow(Measured("1002", 40, 0, 21, 2)).find("RESTS"), std::string::npos);
  std::string calm = DifficultyRow(Measured("1002", 40, 0, 20, 20));
  EXPECT_EQ(calm.find("STUCK"), std::string::npos);
  EXPECT_EQ(calm.find("RESTS"), std::string::npos);
}

TEST(ObjectKinds, EveryKindIsListedWithTheLevelsUsingItNestedRecordsIncluded) {
  // The balloon sits inside the rope's Other record, so it is found only if nested records are
  // searched too. The unknown kind in the second level is passed over without making the whole
  // call fail.
  auto uses = KindsInLevels({
      {"1", R"({"root":[{"type":"Duck"},{"type":"Rope","Other":{"type":"Balloon"}}]})"},
      {"2", R"({"root":[{"type":"Duck"},{"type":"Water2D"},{"type":"NoSuchKind"}]})"},
  });
  ASSERT_TRUE(uses) << uses.error();
  size_t count = 0;
  AllObjTypes(count);
  // The list has an entry for kinds no level uses as well, with no levels in it; MissingKinds
  // depends on those entries.
  ASSERT_EQ(uses->size(), count);
  std::map<ObjType, std::vector<std::string>> by;
  for (const KindUse& u : *uses) by[u.kind] = u.levels;
  EXPECT_EQ(by[ObjType::Duck], (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(by[ObjType::Balloon], std::vector<std::string>{"1"});
  EXPECT_EQ(by[ObjType::Water2D], std::vector<std::string>{"2"});
  std::vector<ObjType> missing = MissingKinds(*uses);
  // The two documents use four known kinds: Duck, Rope, Balloon and Water2D. The unknown name does
  // not lower the count.
  EXPECT_EQ(missing.size(), count - 4);
  EXPECT_NE(std::find(missing.begin(), missing.end(), ObjType::Container), missing.end());
  EXPECT_NE(std::find(missing.begin(), missing.end(), ObjType::HintObj), missing.end());

  // The error has to name the level, since one call reads many documents and the parser's message
  // alone would not tell which one is broken.
  auto broken = KindsInLevels({{"1007", "{"}});
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().find("level 1007"), std::string::npos);
}

}  // namespace
}  // namespace bt::solver
