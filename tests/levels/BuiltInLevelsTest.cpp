// The twenty built-in levels as a player meets them: each stored plan,
// replayed by touch, wins with three stars; no level wins itself while the
// player waits; the pack lists them in order; every level has a picture.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/render/Image.h"
#include "format/LevelPack.h"
#include "level/LevelData.h"
#include "tools/solver/LevelFiles.h"
#include "tools/solver/LevelRunner.h"
#include "tools/solver/Thumbnail.h"

namespace bt::solver {
namespace {

// A failed read is recorded as a test failure and becomes empty text, so the calling loop still
// goes on to the other levels. It uses EXPECT because ASSERT returns from the function without a
// value, which a function returning a string cannot do.
std::string LevelText(const std::string& key) {
  auto text = ReadLevel(key);
  EXPECT_TRUE(text) << text.error();
  return text ? *text : std::string();
}

TEST(BuiltInLevels, EveryStoredPlanWinsItsLevelWithThreeStars) {
  auto solutions = ReadSolutions(LevelsDir() / "solutions.json");
  ASSERT_TRUE(solutions) << solutions.error();
  for (const std::string& key : OfficialKeys()) {
    auto it = solutions->find(key);
    ASSERT_NE(it, solutions->end()) << "no stored plan for level " << key;
    RunOptions o;
    // A stored seed of 0 counts as no seed and falls back to the default. The replay has to use
    // the seed the plan was solved with, or the particle count compared below would mean nothing.
    o.seed = it->second.seed ? it->second.seed : kDefaultSeed;
    RunResult r = RunPlan(key, LevelText(key), it->second.plan, o);
    EXPECT_EQ(r.error, "") << key;
    EXPECT_TRUE(r.won) << "level " << key << " is not won by " << it->second.plan.Describe();
    LevelData data(key, 0);
    const std::vector<float>& t = data.StarWaterCount();
    // Stops the test unless there are exactly three thresholds, because the next message reads
    // t[2].
    ASSERT_EQ(t.size(), 3u) << key;
    EXPECT_EQ(r.stars, 3) << "level " << key << " used " << r.particles << " particles, three stars need at most " << t[2];
    // Compared for equality, not as an upper limit: a changed count shows that the level or the
    // simulation now behaves differently, even when the plan still wins with three stars.
    EXPECT_EQ(r.particles, it->second.particles) << "level " << key << " plays differently from when it was solved";
  }
}

TEST(BuiltInLevels, NoLevelIsWonByWaitingTenSecondsWithoutWater) {
  Plan wait;
  // 600 frames, which is ten seconds at 60 frames a second.
  wait.steps = {PlanStep::Wait(10 * 60)};
  RunOptions o;
  o.settleFrames = 0;
  for (const std::string& key : OfficialKeys()) {
    RunResult r = RunPlan(key, LevelText(key), wait, o);
    EXPECT_FALSE(r.won) << "level " << key << " wins itself";
    // Zero particles shows the run really poured nothing, so a win could come only from the
    // level's own moving parts.
    EXPECT_EQ(r.particles, 0) << key;
  }
}

TEST(BuiltInLevels, ThePackHoldsTheTwentyLevelsInIdOrderAsTheirDocuments) {
  auto bytes = ReadText(std::filesystem::path(BRIMTIDE_SOURCE_ASSETS) / "LevelConfig" / "OfficialJson.bytes");
  ASSERT_TRUE(bytes) << bytes.error();
  // The span borrows the storage of bytes and copies nothing, so bytes has to stay alive and
  // unchanged while the span is read.
  std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
  LevelPackContents pack = LevelPack::Read(data);
  std::vector<std::string> keys = OfficialKeys();
  EXPECT_EQ(pack.count, 20);
  // Fatal, because the loop below indexes entries by the position of each key.
  ASSERT_EQ(pack.entries.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(pack.entries[i].key, keys[i]);
    EXPECT_EQ(pack.entries[i].jsonIndex, static_cast<int>(i));
    // Compares the text character for character, so even a change of spacing in a level document
    // makes the pack count as outdated.
    EXPECT_EQ(pack.entries[i].json, LevelText(keys[i])) << "the pack is older than levels/" << keys[i]
                                                        << ".json: rebuild the level_assets target";
  }
}

TEST(BuiltInLevels, EveryThumbnailIsASquarePictureWithTheLevelInIt) {
  for (const std::string& key : OfficialKeys()) {
    auto file = std::filesystem::path(BRIMTIDE_SOURCE_ASSETS) / "LevelConfig" / "LevelTexture" / (key + ".png");
    auto image = Image::Load(file);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->width(), kThumbnailSize) << key;
    EXPECT_EQ(image->height(), kThumbnailSize) << key;
    // A blank picture is one colour; a level shows sky, planks, the duck and the tub.
    std::set<uint32_t> colours;
    int differing = 0;
    // The corner pixel stands for the sky that the other pixels are compared with, so a level must
    // leave that corner free of objects.
    Rgba8 sky = image->At(0, 0);
    // Steps by two in both directions and so looks at about a quarter of the pixels. The limit of
    // 500 differing samples below therefore stands for roughly 2000 pixels of the whole picture.
    for (int y = 0; y < image->height(); y += 2)
      for (int x = 0; x < image->width(); x += 2) {
        Rgba8 c = image->At(x, y);
        // Packs the four channels into one number so that the set can count distinct colours: (1,
        // 2, 3, 4) becomes 0x01020304. The casts come before the shifts because a red value of 128
        // or more would overflow a signed int when shifted by 24.
        colours.insert(uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a);
        if (c.r != sky.r || c.g != sky.g || c.b != sky.b) ++differing;
      }
    EXPECT_GT(colours.size(), 20u) << key << ".png looks blank";
    EXPECT_GT(differing, 500) << key << ".png shows almost nothing but sky";
  }
}

TEST(BuiltInLevels, TutorialLevelsLabelWhatTheyTeachAndTapLevelsCarryTheirHint) {
  // Levels 1 to 11 each bring one new idea, in the order of the tutorial texts.
  auto solutions = ReadSolutions(LevelsDir() / "solutions.json");
  ASSERT_TRUE(solutions) << solutions.error();
  std::vector<std::string> keys = OfficialKeys();
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string text = LevelText(keys[i]);
    if (i < 11) {
      // The closing quote belongs to the search text: without it tutorial_1 would also match
      // tutorial_10 and tutorial_11. The index starts at 0, so the first key needs tutorial_1 and
      // the eleventh tutorial_11. The match is on raw text, so a space after the colon would make
      // it fail.
      std::string label = "\"hintStrKey\":\"tutorial_" + std::to_string(i + 1) + "\"";
      EXPECT_NE(text.find(label), std::string::npos) << keys[i] << " should label tutorial_" << i + 1;
    }
    auto taps = ReadHintTaps(text);
    ASSERT_TRUE(taps) << keys[i] << ": " << taps.error();
    bool tapsInPlan = false;
    // A level without a stored plan leaves tapsInPlan false and skips the hint check; the replay
    // test above is the one that fails for a missing plan.
    if (auto it = solutions->find(keys[i]); it != solutions->end()) {
      for (const PlanStep& s : it->second.plan.steps) tapsInPlan |= s.op == PlanStep::Op::Tap;
    }
    // The rule runs one way: a plan with a tap needs taps in the hint, but a hint with taps passes
    // even if the plan has none.
    if (tapsInPlan) {
      EXPECT_FALSE(taps->empty()) << keys[i] << " needs a tap but has no hint script";
    }
  }
}

TEST(LevelPlans, APlanReadsBackAsWrittenAndBadStepsAreRefused) {
  Plan plan;
  plan.steps = {PlanStep::Press(-3.5f, 16), PlanStep::Hold(60), PlanStep::Move(2, 16), PlanStep::Release(),
                PlanStep::Wait(30), PlanStep::Tap(1.25f, -2)};
  auto back = Plan::FromJson(plan.ToJson());
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->Describe(), plan.Describe());
  // The hold and the wait give 60 + 30 = 90 frames and the tap takes the other two; press, move
  // and release take none.
  EXPECT_EQ(back->Frames(), 92);
  // Stored to the hundredth as written, not as the float widens.
  Plan tap;
  tap.steps = {PlanStep::Tap(-1.6f, 1.7f)};
  EXPECT_EQ(tap.ToJson().dump(), R"([{"op":"tap","x":-1.6,"y":1.7}])");

  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"op":"press"})", "a plan is a list"},
      {R"([{"op":"jump"}])", "unknown op"},
      {R"([{"op":"press","x":1}])", "needs numbers"},
      {R"([{"op":"hold","frames":-1}])", "whole number"},
      {R"([{"op":"wait","frames":1.5}])", "whole number"},
  };
  for (const Case& c : cases) {
    auto r = Plan::FromJson(Json::parse(c.json));
    ASSERT_FALSE(r) << c.json;
    // Looks for a fragment of the message, so the rest of the wording can change without breaking
    // the test.
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
  }
}

TEST(LevelPlans, HintScriptsReadAsTapsAndMalformedStepsAreReported) {
  // A script is a list of seconds:(x,y) joined by plus signs. The times count from the start of
  // the play, not from the tap before, so the second tap here is at 4 s and not at 5.5 s.
  auto taps = ReadHintTaps(R"j({"tutorialHint":"1.5:(3,1)+4:(-1,2.5)","root":[]})j");
  ASSERT_TRUE(taps) << taps.error();
  ASSERT_EQ(taps->size(), 2u);
  EXPECT_FLOAT_EQ((*taps)[1].seconds, 4);
  EXPECT_FLOAT_EQ((*taps)[1].at.x, -1);
  EXPECT_FLOAT_EQ((*taps)[1].at.y, 2.5f);
  // A document without a hint is no error and gives an empty list of taps.
  EXPECT_TRUE(ReadHintTaps(R"j({"root":[]})j")->empty());
  // The three scripts fail for different reasons: no colon after the time, a time that is not a
  // number, and a second step earlier than the first.
  for (const char* bad : {R"j({"tutorialHint":"2(1,1)","root":[]})j", R"j({"tutorialHint":"x:(1,1)","root":[]})j",
                          R"j({"tutorialHint":"3:(1,1)+2:(1,1)","root":[]})j"})
    EXPECT_FALSE(ReadHintTaps(bad)) << bad;
}

TEST(LevelPlans, StarsFollowTheGaugeAndNeverDropBelowOne) {
  // The thresholds run from one star to three, largest first, and each bound is inclusive: 400
  // particles still earn three stars and 401 earn two. The first value takes nothing away, since
  // 5000 is far over 600 and still gives one star.
  std::vector<float> t = {600, 500, 400};
  struct Case {
    int particles, stars;
  } cases[] = {{0, 3}, {400, 3}, {401, 2}, {500, 2}, {501, 1}, {5000, 1}};
  for (const Case& c : cases) EXPECT_EQ(StarsFor(t, c.particles), c.stars) << c.particles;
  EXPECT_EQ(StarsFor({500}, 10), 1) << "a single threshold gives one star";
}

}  // namespace
}  // namespace bt::solver
