// Hostile level content: numbers that overflow Box2D, documents nested
// thousands deep, ropes and paths that imply unbounded chains, levels of
// thousands of objects, scene settings that size the emitter absurdly. Each
// must be refused at its record (or document, or field) with a message, and
// the level that did load must play on without an abort.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game/GameSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "format/LevelDocument.h"
#include "format/LevelLimits.h"
#include "level/LevelStage.h"
#include "level/SceneSetting.h"
#include "tests/level/HostileRecords.h"
#include "tests/level/LevelFixture.h"

using namespace bt;

namespace {

using namespace bt::test::hostile;
using test::Document;

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

class LevelLimitsTest : public test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    RegisterGameKinds();  // the real kinds, their templates and the water emitter
  }
  void TearDown() override {
    LevelStage::DestroyWorld(false);
    LevelStage::DestroyWorld(true);
    engine().Frame();
    LevelTest::TearDown();
  }
  /// Loads the document as the game's level start (or the editor) does and
  /// plays it for a while, whatever part of it loaded.
  LevelLoad LoadAndPlay(const std::string& json, bool edit, int frames = 90) {
    LevelLoad load = edit ? LevelStage::LoadAllObjToEditing(json) : LevelStage::Create(json);
    engine().RunFrames(frames);
    return load;
  }
  void Clear(bool edit) {
    LevelStage::DestroyWorld(edit);
    engine().Frame();
  }
  static size_t Live(LevelStage* stage) {
    size_t n = 0;
    for (auto& ref : stage->loadedObj) n += ref.Get() != nullptr;
    return n;
  }
};

TEST_F(LevelLimitsTest, OutOfRangeNumbersAreRefusedAtTheirRecordAndTheRestPlaysOn) {
  struct Case {
    const char* record;
    std::string key, value;
  };
  std::string longPath;
  for (int i = 0; i <= static_cast<int>(limits::kMaxPathPoints); ++i) longPath += std::to_string(i % 7) + "|1|";
  const std::vector<Case> cases = {
      // The values that aborted inside Box2D when the level was played.
      {kFan, "sx", "1e10"}, {kFan, "sy", "1e10"}, {kFan, "px", "1e10"},
      {kSaw, "sx", "1e10"}, {kBox, "px", "1e19"}, {kBox, "sx", "1e19"},
      {kCaster, "sx", "1e19"}, {kSeeSaw, "sx", "1e19"}, {kDuck, "sx", "1e38"},
      {kDuck, "py", "-1e38"}, {kBall, "r", "1e19"}, {kTrigger, "Other.sx", "1e19"},
      // Not numbers at all, or beyond the float range.
      {kBox, "px", R"("nan")"}, {kBox, "py", R"("inf")"}, {kBox, "sx", "1e39"},
      // Sizes with no shape to simulate.
      {kBox, "sx", "0"}, {kBall, "sx", "1e-06"}, {kBox, "sy", "-1"}, {kTub, "sy", R"("0.001")"},
      {kPool, "sx", "0"},
      // Each kind's own numbers.
      {kFan, "height", "1e10"}, {kFan, "width", "-1"}, {kFan, "MaxForce", "1e19"}, {kFan, "MinForce", "-1e19"},
      {kCaster, "force", "1e19"}, {kSpring, "mass", "0"}, {kSpring, "mass", "1e30"},
      {kSpring, "compressDis", "1e10"}, {kBalloon, "mass", "1e38"}, {kBreakable, "mass", "-1"},
      {kCube, "speed", "1e10"}, {kCube, "vec", R"("1|7|1e10|7|")"}, {kBlock, "speed", "1e19"},
      {kBelt, "power", "1e10"}, {kPortal, "px1", "1e10"}, {kPortal, "r2", "1e19"},
      {kHint, "point", R"("1e10|0")"}, {kSeeSaw, "achor", "1e19"},
      // Counts a record implies: saw teeth, rope links, path points.
      {kSaw, "width", "10000000000"}, {kSaw, "width", "1000"},
      {kRope, "vec", R"("-2000|0|2000|0")"}, {kRope, "vec", R"("-100|0|100|0")"},
      {kRope, "vec", R"("0|0|1e10|0")"}, {kCube, "vec", "\"" + longPath + "\""},
  };
  for (bool edit : {false, true}) {
    for (const Case& c : cases) {
      const std::string bad = With(c.record, c.key, c.value);
      SCOPED_TRACE((edit ? "editing stage: " : "play stage: ") + bad);
      LevelLoad load =
          LoadAndPlay(Document(std::string(kFloor) + "," + kDuck + "," + bad + "," + kBox), edit);
      EXPECT_FALSE(load.ok());
      const std::string key = c.key.substr(c.key.rfind('.') + 1);
      EXPECT_NE(load.error.find("root[2]"), std::string::npos) << load.error;
      EXPECT_NE(load.error.find("\"" + key + "\""), std::string::npos) << load.error;
      // The records before the bad one stay and play; none after it is read.
      ASSERT_NE(load.stage, nullptr);
      EXPECT_EQ(Live(load.stage), 2u);
      EXPECT_EQ(load.stage->GameObjParent->ChildCount(), 2u);  // nothing of the bad record is left
      Clear(edit);
    }
  }
}

TEST_F(LevelLimitsTest, FuzzedDocumentsThatAbortedThePhysicsAreRefused) {
  // Found by the document fuzzer; each aborted inside Box2D or hung while played.
  const char* const documents[] = {
      R"({"":"","root":[{"sx":1,"sy":1,"r":2,"px":5,"py":7474099,"type":"Fan","height":0,"width":2,"MaxForce":8,"MinForce":3}]})",
      R"({"":"","root":[{"sx":5,"sy":1,"r":0,"px":2,"py":5,"":"","type":"Duck"},{"sx":"1e38","sy":4,"r":0,"px":3,"py":5,"type":"Primitives"}]})",
      R"({"":"","root":[{"sx":1e38,"sy":1,"r":0,"px":0,"py":3,"":"","type":"Duck"}]})",
      R"({"":"","root":[{"sx":1,"sy":1,"r":270,"px":2147483648,"py":2,"":"","type":"Fan","height":0,"width":2,"MaxForce":8,"MinForce":3}]})",
      R"({"":"","root":[{"sx":1e38,"sy":0.5,"r":0,"px":3,"py":6,"":"","type":"PoleCaster","force":4}]})",
      R"({"":"","root":[{"sx":1,"sy":3.2e38,"r":0,"px":7,"py":9,"":"","type":"Bathtub"}]})",
      R"({"tutorialHint":"","root":[{"sx":1,"sy":1,"r":0,"px":0,"py":7.4,"prefabType":"","type":"Rope","isPole":0,"vec":"0|1.6|0|1e5"}]})",
  };
  for (const char* json : documents) {
    SCOPED_TRACE(json);
    LevelLoad load = LoadAndPlay(json, false, 120);
    EXPECT_FALSE(load.ok());
    EXPECT_NE(load.error.find("outside"), std::string::npos) << load.error;
    Clear(false);
  }
}

TEST_F(LevelLimitsTest, AFanTurnedFiveDegreesBlowsWithoutAborting) {
  // Found by the document fuzzer: the hull of the fan's thin swept box had
  // nearly collinear corners, on which Box2D's own hull aborts (`m < 8`).
  LevelLoad load = LoadAndPlay(
      R"({"root":[{"sx":1,"sy":1,"r":5,"px":2,"py":4,"":"","type":"Fan","height":4,"width":1,"MaxForce":0,"MinForce":5}],"": "1"})",
      false, 120);
  EXPECT_TRUE(load.ok()) << load.error;
}

TEST_F(LevelLimitsTest, AHeapThatBlowsTheSolverUpStaysFiniteAndWritesALevelThatLoads) {
  // Found by the document fuzzer: a rope whose start fastens into thirty
  // stacked breakable objects under a saw. The solver blows up: the rope's
  // ends reach 1e17 within a second and NaN within seconds, Box2D's asserts
  // then one contact away; the written level did not load again.
  std::string records = std::string(kRope) + "," + kSaw;
  for (int i = 0; i < 30; ++i) records += std::string(",") + kBreakable;
  LevelLoad load = LoadAndPlay(Document(records), false, 400);
  ASSERT_TRUE(load.ok()) << load.error;
  for (Rigidbody2D* body : load.stage->node()->GetComponentsInChildren<Rigidbody2D>(/*includeInactive=*/true)) {
    Vec3 p = body->node()->Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << body->node()->Path();
    EXPECT_LE(std::fabs(p.x) + std::fabs(p.y), 2 * PhysicsWorld::kRunawayDistance) << body->node()->Path();
  }
  // What the stage writes after such a play still loads.
  std::string written = load.stage->GetJson();
  Clear(false);
  LevelLoad again = LoadAndPlay(written, true, 1);
  EXPECT_TRUE(again.ok()) << again.error;
}

TEST_F(LevelLimitsTest, ALevelAtTheEdgesOfEveryRangeLoadsAndPlays) {
  const std::vector<std::string> records = EdgeRecords();
  std::string joined;
  for (const std::string& r : records) joined += (joined.empty() ? "" : ",") + r;
  for (bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "editing stage" : "play stage");
    LevelLoad load = LoadAndPlay(Document(joined), edit, 0);
    EXPECT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(Live(load.stage), records.size());
    std::string written = load.stage->GetJson();
    engine().RunFrames(240);
    Clear(edit);
    // What the stage wrote loads again.
    LevelLoad again = LoadAndPlay(written, edit, 10);
    EXPECT_TRUE(again.ok()) << again.error;
    Clear(edit);
  }
}

TEST_F(LevelLimitsTest, DeepNestingIsRefusedBeforeAnythingRecursesIntoIt) {
  // A record nested 5,000 deep overflowed the stack while its key order was
  // read; 100,000 deep crashed the game at level start.
  for (int depth : {5000, 100000}) {
    const std::string deep = std::string(kFloor).substr(0, std::string(kFloor).size() - 1) +
                             ",\"deep\":" + Nested(depth) + "}";
    const std::string json = Document(std::string(kDuck) + "," + deep);
    for (bool edit : {false, true}) {
      LevelLoad load = LoadAndPlay(json, edit, 5);
      EXPECT_FALSE(load.ok());
      EXPECT_NE(load.error.find("nests deeper than 32"), std::string::npos) << load.error;
      EXPECT_EQ(Live(load.stage), 0u);  // the document fails as a whole
      Clear(edit);
    }
  }
  // The depth the limit allows still reads: document, "root", record, 29 more.
  const std::string atLimit = Document(std::string(R"({"sx":1,"sy":1,"r":0,"px":0,"py":0,"type":"Duck","x":)") +
                                       Nested(limits::kMaxDocumentDepth - 3) + "}");
  LevelLoad load = LoadAndPlay(atLimit, false, 5);
  EXPECT_TRUE(load.ok()) << load.error;
}

TEST(JsonNesting, CountsContainersOutsideStrings) {
  struct Case {
    const char* text;
    int depth;  // the least maxDepth that accepts it
  };
  const Case cases[] = {
      {"", 0},
      {"1", 0},
      {"[]", 1},
      {R"({"a":[{}],"b":[[]]})", 3},
      {R"(["[[[[", "\"[[[["])", 1},  // brackets and escaped quotes inside strings
      {R"(["\\", [[]]])", 3},        // an escaped backslash ends before the quote
      {"]]]][[", 2},                 // stray closers do not lower the count below zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(JsonNestingWithin(c.text, c.depth));
    if (c.depth > 0) {
      EXPECT_FALSE(JsonNestingWithin(c.text, c.depth - 1));
    }
  }
}

TEST_F(LevelLimitsTest, ALevelHoldsAtMostThreeHundredObjectsAndTenDucks) {
  // 20,000 stacked ducks took 76 s to load and 2,000 stacked balls ran for
  // minutes; a level of the limit loads, one more record is refused whole.
  auto stack = [](size_t n, const char* record) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (i ? "," : "") + std::string(record);
    return s;
  };
  for (const char* record : {kBox, kBall}) {
    LevelLoad over = LoadAndPlay(Document(stack(limits::kMaxObjects + 1, record)), false, 2);
    EXPECT_FALSE(over.ok());
    EXPECT_NE(over.error.find("301 object records; a level holds at most 300"), std::string::npos) << over.error;
    EXPECT_EQ(Live(over.stage), 0u);
    Clear(false);
  }
  LevelLoad thousands = LoadAndPlay(Document(stack(20000, kDuck)), false, 2);
  EXPECT_NE(thousands.error.find("20000 object records"), std::string::npos) << thousands.error;
  Clear(false);
  LevelLoad full = LoadAndPlay(Document(stack(limits::kMaxObjects, kBall)), false, 10);
  EXPECT_TRUE(full.ok()) << full.error;
  EXPECT_EQ(Live(full.stage), limits::kMaxObjects);
  Clear(false);
  // Ducks are the dearest kind to simulate stacked (1,000 of them froze the
  // level start): ten per level.
  LevelLoad ducks = LoadAndPlay(Document(stack(limits::kMaxDucks, kDuck)), false, 10);
  EXPECT_TRUE(ducks.ok()) << ducks.error;
  Clear(false);
  LevelLoad tooMany = LoadAndPlay(Document(std::string(kFloor) + "," + stack(limits::kMaxDucks + 1, kDuck)), false, 2);
  EXPECT_NE(tooMany.error.find("11 ducks; a level holds at most 10"), std::string::npos) << tooMany.error;
  EXPECT_EQ(Live(tooMany.stage), 0u);
}

TEST_F(LevelLimitsTest, AHintScriptHoldsAtMostSixtyFourSteps) {
  std::string hint = "1:(0,0)";
  for (size_t i = 1; i < limits::kMaxHintSteps; ++i) hint += "+1:(0,0)";
  EXPECT_TRUE(LevelDocument::Read(Document(kDuck, hint)));
  auto over = LevelDocument::Read(Document(kDuck, hint + "+1:(0,0)"));
  ASSERT_FALSE(over);
  EXPECT_NE(over.error().find("65 steps; at most 64"), std::string::npos) << over.error();
}

TEST_F(LevelLimitsTest, SceneSettingsOutsideTheirRangesKeepTheDefaultAndTheEmitterStarts) {
  struct Case {
    const char* field;
    const char* value;
    bool kept;  // the value is used as given
  };
  // -1 and two billion particles aborted the level start (vector::reserve).
  const Case cases[] = {
      {"WaterMaxCount", "-1", false},        {"WaterMaxCount", "2000000000", false},
      {"WaterMaxCount", "4294967297", false}, {"WaterMaxCount", "0", false},
      {"WaterMaxCount", "5000", true},       {"WaterMaxCount", "20000", true},
      {"WaterMaxCount", "20001", false},     {"WaterSpawnInterval", "-1", false},
      {"WaterSpawnInterval", "1e30", false}, {"WaterSpawnInterval", "0.01", true},
      {"Height", "0", false},                {"Width", "-5", false},
      {"Height", "4096", true},              {"CameraAdjust", "0", false},
      {"CameraAdjust", "1e30", false},       {"waterForce", "[0, -1e30, 0]", false},
      {"waterForce", "[1, -2, 0]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value);
    Json asset = Json::object();
    asset[c.field] = Json::parse(c.value);
    LogCapture log;
    SceneSetting read = SceneSetting::FromJson(asset);
    EXPECT_EQ(log.Contains("SceneSetting: " + std::string(c.field) + " is "), !c.kept);
    const SceneSetting defaults;
    const std::string f = c.field;
    Json got = f == "WaterMaxCount"        ? Json(read.WaterMaxCount)
               : f == "WaterSpawnInterval" ? Json(read.WaterSpawnInterval)
               : f == "Height"             ? Json(read.Height)
               : f == "Width"              ? Json(read.Width)
               : f == "CameraAdjust"       ? Json(read.CameraAdjust)
                                           : Json::array({read.waterForce.x, read.waterForce.y, read.waterForce.z});
    Json fallback = f == "WaterMaxCount"        ? Json(defaults.WaterMaxCount)
                    : f == "WaterSpawnInterval" ? Json(defaults.WaterSpawnInterval)
                    : f == "Height"             ? Json(defaults.Height)
                    : f == "Width"              ? Json(defaults.Width)
                    : f == "CameraAdjust"       ? Json(defaults.CameraAdjust)
                                                : Json::array({defaults.waterForce.x, defaults.waterForce.y,
                                                               defaults.waterForce.z});
    Json given = Json::parse(c.value);
    if (given.is_number_float()) given = Json(given.get<float>());  // the field is a float
    EXPECT_EQ(got, c.kept ? given : fallback);
    // The level start sizes the emitter from these settings.
    SceneSetting::inst() = read;
    LevelLoad load = LoadAndPlay(Document(kFloor), false, 3);
    EXPECT_TRUE(load.ok()) << load.error;
    Clear(false);
  }
}
