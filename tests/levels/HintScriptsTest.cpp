// Hint scripts made from the winning plans: what a plan becomes, how the
// script goes into a level document without touching the rest of it, the
// `brimtide-solve hints` command, and the shipped levels' scripts being the
// ones their stored plans give.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "format/HintScript.h"
#include "tools/solver/HintScripts.h"
#include "tools/solver/LevelFiles.h"
#include "tools/solver/LevelRunner.h"

namespace bt::solver {
namespace {

using S = PlanStep;

// Turns a refusal into text starting with "error: ", so one table can hold scripts and errors
// alike. An endFrame of 0 means that nothing is cut off at a win.
std::string ScriptFor(std::vector<PlanStep> steps, int endFrame = 0) {
  Plan plan;
  plan.steps = std::move(steps);
  auto made = HintStepsFor(plan, endFrame);
  return made ? HintScript::Format(*made) : "error: " + made.error();
}

TEST(HintScriptsFromPlans, PressesBecomePoursAndTapsStayTapsAtTheirFrames) {
  // Times are frames divided by 60, rounded to hundredths. In the first case the hold of 119 gives
  // 1.98 s and the tap falls on frame 119 + 1 = 120, at 2 s. A tap takes two frames, so a pour
  // right after a tap at frame 60 starts at frame 62, written 1.03. With the win at frame 335 a
  // hold of 720 is cut to 5.58 s, and with the win at 250 the tap at frame 300 is dropped. The
  // press height of 16 becomes 9.5 in the script.
  struct Case {
    const char* what;
    std::vector<PlanStep> plan;
    int endFrame;
    const char* script;
  } cases[] = {
      {"pour, then the hint's tap", {S::Press(-8, 16), S::Hold(119), S::Release(), S::Wait(1), S::Tap(-2, 9)}, 0,
       "0:pour(-8,9.5,1.98)+2:(-2,9)"},
      {"taps first", {S::Wait(60), S::Tap(1, 2), S::Press(3, 16), S::Hold(30), S::Release()}, 0,
       "1:(1,2)+1.03:pour(3,9.5,0.5)"},
      {"a move while pouring goes on from the new point",
       {S::Press(-3, 16), S::Hold(60), S::Move(2, 16), S::Hold(30), S::Release()}, 0,
       "0:pour(-3,9.5,1)+1:pour(2,9.5,0.5)"},
      {"a pour that outlasts the win is cut there", {S::Press(-9, 16), S::Hold(720), S::Release()}, 335,
       "0:pour(-9,9.5,5.58)"},
      {"nothing after the win", {S::Press(-9, 16), S::Hold(100), S::Release(), S::Wait(200), S::Tap(1, 1)}, 250,
       "0:pour(-9,9.5,1.67)"},
      {"never released: poured to the plan's end", {S::Wait(30), S::Press(4, 16), S::Hold(60)}, 0,
       "0.5:pour(4,9.5,1)"},
      {"a press with no hold pours nothing", {S::Press(4, 16), S::Release(), S::Tap(0, 0)}, 0, "0:(0,0)"},
      {"waiting only", {S::Wait(600)}, 0, "error: the plan neither pours nor taps"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Compares only as many characters as the case gives, so an error case can state just the
    // beginning of its message.
    EXPECT_EQ(ScriptFor(c.plan, c.endFrame).substr(0, std::string(c.script).size()), c.script);
  }
}

TEST(HintScriptsFromPlans, TheSolverReadsTheTapsBackAtThePlansFrames) {
  // A tap at frame 121 is written 2.02 s; the search taps at lround(t × 60).
  std::string script = ScriptFor({S::Press(0, 16), S::Hold(100), S::Release(), S::Wait(21), S::Tap(1.5f, 2)});
  EXPECT_EQ(script, "0:pour(0,9.5,1.67)+2.02:(1.5,2)");
  auto taps = ReadHintTaps(R"({"tutorialHint":")" + script + R"(","root":[]})");
  ASSERT_TRUE(taps) << taps.error();
  ASSERT_EQ(taps->size(), 1u) << "the pour is the search's own to make";
  // 121 / 60 is 2.0167, written as 2.02, and 2.02 × 60 = 121.2 rounds back to 121. Rounding to
  // hundredths shifts a time by at most 0.005 s, or 0.3 of a frame, so the nearest frame is still
  // the right one.
  EXPECT_EQ(std::lround((*taps)[0].seconds * 60), 121);
  EXPECT_EQ((*taps)[0].at, (Vec2{1.5f, 2}));
}

TEST(HintScriptsInDocuments, OnlyTheHintChanges) {
  // The rest of the document is one string added to both the input and the expected output.
  // Parsing and writing the document anew could reorder its keys or respace it, and the comparison
  // would show that.
  const std::string records = R"("root":[{"sx":1,"sy":1,"r":0,"px":-2,"py":9,"prefabType":"Fixed","type":"InteractObj","mass":1}]})";
  auto done = WithHintScript(R"j({"tutorialHint":"2:(-2,9)",)j" + records, "0:pour(-8,9.5,1.98)+2:(-2,9)");
  ASSERT_TRUE(done) << done.error();
  EXPECT_EQ(*done, R"j({"tutorialHint":"0:pour(-8,9.5,1.98)+2:(-2,9)",)j" + records);
  // A document without a hint gets one as its first key, followed by a comma before what was
  // there.
  auto added = WithHintScript("{" + records, "0:pour(1,9.5,1)");
  ASSERT_TRUE(added) << added.error();
  EXPECT_EQ(*added, R"j({"tutorialHint":"0:pour(1,9.5,1)",)j" + records);
  // An empty object has nothing after the hint, so no comma may be written.
  EXPECT_EQ(*WithHintScript("{}", "0:(1,1)"), R"j({"tutorialHint":"0:(1,1)"})j");

  // The hint is replaced as text, so it must be the first key, with no space after the brace. The
  // third document is valid JSON, but its hint spells the digit 2 as an escape, so the parsed
  // value cannot be found as written and the document is refused.
  struct Case {
    std::string doc;
    const char* error;
  } refused[] = {
      {R"j({"root":[],"tutorialHint":""})j", "does not begin with"},
      {R"j({ "tutorialHint":"", "root":[]})j", "does not begin with"},
      {R"j({"tutorialHint":"\u0032:(1,1)","root":[]})j", "not written the way"},
      {R"([1,2])", "not a JSON object"},
      {R"({"tutorialHint":)", "not a JSON object"},
  };
  for (const Case& c : refused) {
    auto r = WithHintScript(c.doc, "0:(1,1)");
    ASSERT_FALSE(r) << c.doc;
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
  }
}

// Calls the command in this process with the program name and subcommand in front, as a shell
// would pass them. The pointers are taken after the insert, because inserting can move the
// strings; args owns the text and outlives the call.
int Hints(std::vector<std::string> args) {
  args.insert(args.begin(), {"brimtide-solve", "hints"});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return HintsCommand(static_cast<int>(argv.size()), argv.data());
}

TEST(HintsCommand, WritesEachLevelsScriptOnceAndChecksItAfter) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's directory.
  // The removal that follows clears what an earlier process with the same id may have left.
  fs::path dir = fs::temp_directory_path() / ("brimtide-hints-test-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* key : {"1013", "1016"}) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the command reads it.
    std::ofstream(dir / (std::string(key) + ".json")) << R"({"tutorialHint":"","root":[]})";
  }
  // Both wins come long after the last step, at frames 502 and 526, so no pour is cut. The hold of
  // 59 frames in the second plan becomes 0.98 s.
  std::ofstream(dir / "solutions.json") << R"({
  "1013": {"particles": 83, "stars": 3, "frame": 502, "seed": 12345,
    "plan": [{"op":"press","x":-8.0,"y":16.0},{"frames":119,"op":"hold"},{"op":"release"},{"frames":1,"op":"wait"},{"op":"tap","x":-2.0,"y":9.0}]},
  "1016": {"particles": 37, "stars": 3, "frame": 526, "seed": 12345,
    "plan": [{"op":"press","x":-11.0,"y":16.0},{"frames":59,"op":"hold"},{"op":"release"}]}
})";
  const std::string d = dir.string();
  // The check has to run before the scripts are written: the levels still carry empty hints, so it
  // must report them. The same call after the writing must return 0.
  EXPECT_EQ(Hints({"1013", "1016", "--levels", d, "--check"}), 1) << "stale hints are reported";
  EXPECT_EQ(Hints({"1013", "1016", "--levels", d}), 0);
  EXPECT_EQ(*ReadText(dir / "1013.json"), R"j({"tutorialHint":"0:pour(-8,9.5,1.98)+2:(-2,9)","root":[]})j");
  EXPECT_EQ(*ReadText(dir / "1016.json"), R"j({"tutorialHint":"0:pour(-11,9.5,0.98)","root":[]})j");
  EXPECT_EQ(Hints({"1013", "1016", "--levels", d, "--check"}), 0);
  EXPECT_EQ(Hints({"1013", "--levels", d}), 0);
  EXPECT_EQ(*ReadText(dir / "1013.json"), R"j({"tutorialHint":"0:pour(-8,9.5,1.98)+2:(-2,9)","root":[]})j")
      << "a second run gives the same text";
  // The status tells two kinds of failure apart: 1 when a level or its hint is at fault, 2 when
  // the arguments are wrong, such as an unknown option or zero seeds.
  EXPECT_EQ(Hints({"1099", "--levels", d}), 1) << "a level without a stored plan";
  EXPECT_EQ(Hints({"--levels", d, "--bogus"}), 2);
  EXPECT_EQ(Hints({"--levels", d, "--seeds", "0"}), 2);
  // The fixture's levels are empty: no near miss of the hint wins.
  EXPECT_EQ(Hints({"1016", "--levels", d, "--check", "--sweep"}), 0) << "without a floor the sweep only reports";
  // No near miss wins in an empty level, so even a floor of 1 is missed and the status is 1; the
  // same sweep without a floor returned 0.
  EXPECT_EQ(Hints({"1016", "--levels", d, "--check", "--sweep", "--sweep-floor", "1"}), 1);
  EXPECT_EQ(Hints({"1016", "--levels", d, "--check", "--sweep-floor", "1"}), 2) << "a floor needs the sweep";
  // A floor of 16 is refused as a wrong argument with status 2, before it could count as a missed
  // floor.
  EXPECT_EQ(Hints({"1016", "--levels", d, "--check", "--sweep", "--sweep-floor", "16"}), 2);
  fs::remove_all(dir);
}

TEST(HintNearMisses, MoveTheFingerAndTheHoldAndDelayWhatFollows) {
  auto steps = HintScript::Parse("1:pour(-4,9.5,2)+4:(1.5,2)+5:pour(3,9.5,0.1)");
  ASSERT_TRUE(steps) << steps.error();
  // dx moves the pours sideways and leaves the taps alone; hold is in frames. With 12 frames, or
  // 0.2 s, the first pour grows from 2 to 2.2 s and the later steps start 0.2 s later, at 4.2 and
  // 5.2. With -12 the last pour would last 0.1 - 0.2 = -0.1 s and is held at one frame, 1 / 60 s.
  struct Case {
    float dx;
    int hold;
    const char* script;
  } cases[] = {
      {0, 0, "1:pour(-4,9.5,2)+4:(1.5,2)+5:pour(3,9.5,0.1)"},
      {0.25f, 12, "1:pour(-3.75,9.5,2.2)+4.2:(1.5,2)+5.2:pour(3.25,9.5,0.3)"},
      // The second pour is shorter than the cut: it still pours one frame,
      // and the first pour's shortfall moves the steps after it earlier.
      {-0.25f, -12, "1:pour(-4.25,9.5,1.8)+3.8:(1.5,2)+4.8:pour(2.75,9.5,0.01666667)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(HintScript::Format(NearMiss(*steps, c.dx, c.hold)), c.script);
  }
}

TEST(BuiltInLevels, EveryLevelCarriesTheHintItsStoredPlanGives) {
  auto solutions = ReadSolutions(LevelsDir() / "solutions.json");
  ASSERT_TRUE(solutions) << solutions.error();
  for (const std::string& key : OfficialKeys()) {
    SCOPED_TRACE(key);
    auto json = ReadLevel(key);
    ASSERT_TRUE(json) << json.error();
    auto it = solutions->find(key);
    ASSERT_NE(it, solutions->end());
    // Passes the frame of the win, so a pour that outlasts it is cut and later steps are left out,
    // just as in the table of plans above.
    auto steps = HintStepsFor(it->second.plan, it->second.frame);
    ASSERT_TRUE(steps) << steps.error();
    // With exceptions turned off, bad JSON gives a discarded value that is not an object, so the
    // next line reports it as a failure of this level.
    Json doc = Json::parse(*json, nullptr, false);
    ASSERT_TRUE(doc.is_object());
    // Compares the formatted text, not the parsed steps, so a hint that means the same but is
    // written differently also fails.
    EXPECT_EQ(doc.value("tutorialHint", std::string()), HintScript::Format(*steps))
        << "levels/" << key << ".json's hint is older than its plan: run brimtide-solve hints";
    // One pour among the steps is enough; a hint made of taps alone fails.
    bool pours = false;
    for (const HintStep& s : *steps) pours |= s.kind == HintStep::Kind::Pour;
    EXPECT_TRUE(pours) << "every level's hint shows where to pour";
  }
}

TEST(BuiltInLevels, APlayerWhoFollowsTheHintAtOnceWinsLikeThePlan) {
  // Same seed as the plan's run, the finger answered the moment it shows:
  // the hint says everything the plan did.
  auto solutions = ReadSolutions(LevelsDir() / "solutions.json");
  ASSERT_TRUE(solutions) << solutions.error();
  for (const std::string& key : OfficialKeys()) {
    SCOPED_TRACE(key);
    auto json = ReadLevel(key);
    ASSERT_TRUE(json) << json.error();
    Json doc = Json::parse(*json, nullptr, false);
    auto steps = HintScript::Parse(doc.value("tutorialHint", std::string()));
    ASSERT_TRUE(steps) << steps.error();
    RunOptions o;
    // Water depends on the seed, so the run uses the plan's own; what is left to differ is what
    // the script lost on the way from plan to text.
    o.seed = solutions->at(key).seed ? solutions->at(key).seed : kDefaultSeed;
    // Goes the whole way back, from the text in the level to steps to a plan. Times were rounded
    // to hundredths and steps after the win dropped, and the result must still win with three
    // stars.
    Plan plan = PlanFor(*steps);
    RunResult r = RunPlan(key, *json, plan, o);
    EXPECT_TRUE(r.won) << "following " << doc.value("tutorialHint", std::string()) << " (" << plan.Describe()
                       << ") does not win";
    EXPECT_EQ(r.stars, 3);
  }
}

}  // namespace
}  // namespace bt::solver
