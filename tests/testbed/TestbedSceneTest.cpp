// The testbed's scenes played headless as one would watch them: every scene
// comes up from its document and plays without an error, pours its water
// where it pours and draws something on the screen; and each one shows the
// mechanism it is there for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "app/testbed/Testbed.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "level/LevelStage.h"
#include "level/factory/EntitiesFactory.h"
#include "level/objects/Primitives.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/TestEngine.h"
#include "water/ParticleGenerator.h"
#include "water/Water2D.h"

namespace bt::test {
namespace {

using testbed::TestbedRun;

class TestbedTest : public EngineTest {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    EngineTest::SetUp();
  }
  void TearDown() override {
    run_.reset();
    EngineTest::TearDown();
    EntitiesFactory::ResetKinds();
    ResetGameGlobals();
  }

  /// The scene, up; null (a failure) when it does not build.
  TestbedRun* Start(std::string_view name) {
    const testbed::TestbedScene* scene = testbed::FindScene(name);
    if (!scene) {
      ADD_FAILURE() << "no scene " << name;
      return nullptr;
    }
    auto run = TestbedRun::Start(*scene);
    if (!run) {
      ADD_FAILURE() << run.error();
      return nullptr;
    }
    run_ = std::move(*run);
    return run_.get();
  }
  TestbedRun& Run() { return *run_; }
  /// A fresh engine with nothing in it.
  void Restart() {
    run_.reset();
    EngineTest::TearDown();
    EngineTest::SetUp();
  }

  /// The scene's object of that node name, followed from now on under any
  /// name (a portal renames what it sends while it passes).
  WeakRef<Node> Object(std::string_view name) {
    Node* n = run_->Object(name);
    EXPECT_TRUE(n) << name << " is not in the scene";
    return n;
  }
  static Vec2 At(const WeakRef<Node>& object) {
    Node* n = object.Get();
    EXPECT_TRUE(n) << "the object is gone";
    if (!n) return {};
    Vec3 p = n->Position();
    return {p.x, p.y};
  }
  static bool Alive(const WeakRef<Node>& object) { return object && !object->IsDestroyPending(); }

  /// Plays frames, giving the lowest and highest point the object reached
  /// while it was there.
  struct Reach {
    Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
  };
  Reach Track(const WeakRef<Node>& object, int frames) {
    Reach r;
    for (int i = 0; i < frames; ++i) {
      run_->RunFrames(1);
      if (!Alive(object)) continue;
      Vec2 p = At(object);
      r.low = {std::min(r.low.x, p.x), std::min(r.low.y, p.y)};
      r.high = {std::max(r.high.x, p.x), std::max(r.high.y, p.y)};
    }
    return r;
  }
  /// Plays on to the scene's own length.
  void PlayToTheEnd() { run_->RunFrames(run_->Scene().frames - run_->Frame()); }

  /// The water in play: where each drop is and how it moves.
  struct Drop {
    Vec2 at, velocity;
  };
  static std::vector<Drop> Drops() {
    std::vector<Drop> drops;
    if (!ParticleGenerator::Inst) return drops;
    for (DynamicParticle* p : ParticleGenerator::Inst->particleList) {
      Vec3 w = p->node()->Position();
      auto* body = p->node()->GetComponent<Rigidbody2D>();
      drops.push_back({{w.x, w.y}, body ? body->Velocity() : Vec2{}});
    }
    return drops;
  }

 private:
  std::unique_ptr<TestbedRun> run_;
};

// The records a scene's document holds.
size_t RecordCount(const testbed::TestbedScene& scene) {
  if (scene.build) return 0;
  Json doc = Json::parse(scene.document);
  return doc["root"].size();
}

TEST_F(TestbedTest, EverySceneComesUpPlaysItsFramesAndDrawsWithoutAnError) {
  // Outlives the engine restarts below (a test's own folder goes with its engine).
  const std::filesystem::path shots = MakeTempDir("testbed-shots");
  for (const testbed::TestbedScene& scene : testbed::Scenes()) {
    SCOPED_TRACE(scene.name);
    // Each scene in an engine of its own, as the game binary runs it.
    Restart();
    LogCapture log;
    TestbedRun* started = Start(scene.name);
    ASSERT_TRUE(started);
    TestbedRun& run = *started;
    EXPECT_FALSE(scene.description.empty());
    if (!scene.build) {
      ASSERT_TRUE(run.Stage());
      EXPECT_EQ(run.Stage()->loadedObj.size(), RecordCount(scene)) << "every record became an object";
    }
    run.RunFrames(scene.frames);
    EXPECT_EQ(run.Frame(), scene.frames);
    for (const LogEntry& e : log.Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
    // A scene whose finger presses pours water, and it is in view.
    if (scene.input.find("press") != std::string::npos) {
      EXPECT_GT(run.Drops(), 0) << "no water in play";
    }

    // Drawn headless, the picture is not just the sky.
    auto file = shots / (scene.name + ".png");
    auto saved = RenderSystem::Get().SaveScreenshot(file.string());
    ASSERT_TRUE(saved.ok()) << saved.error();
    auto img = Image::Load(file);
    ASSERT_TRUE(img.ok()) << img.error();
    std::map<uint32_t, int> colours;
    for (int y = 0; y < img->height(); y += 4)
      for (int x = 0; x < img->width(); x += 4) {
        Rgba8 c = img->AtBottomUp(x, y);
        ++colours[(uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b];
      }
    int sky = 0;
    for (auto& [colour, count] : colours) sky = std::max(sky, count);
    const int samples = (img->width() / 4) * (img->height() / 4);
    EXPECT_LT(sky, samples * 99 / 100) << "the scene's objects are drawn in the view";
  }
  std::filesystem::remove_all(shots);
}

TEST_F(TestbedTest, TheSeeSawStaysLevelUntilTheWaterInOneGlassTipsIt) {
  ASSERT_TRUE(Start("seesaw-water"));
  WeakRef<Node> plank = Object("Teeterboard"), glass = Object("Container");
  ASSERT_TRUE(plank && glass);
  // The two glasses balance it while the first water is still falling.
  Run().RunFrames(90);
  EXPECT_NEAR(Mathf::DeltaAngle(0, plank->Rotation()), 0, 1) << "level before the water arrives";
  PlayToTheEnd();
  // Turned counter-clockwise: the left end, under the water, is down on the hinge's stop.
  float angle = Mathf::DeltaAngle(0, plank->Rotation());
  EXPECT_GT(angle, 20);
  EXPECT_LT(angle, 30);
  int inGlass = 0;
  for (const Drop& d : Drops()) inGlass += std::abs(d.at.x - At(glass).x) < 1 && std::abs(d.at.y - At(glass).y) < 1;
  EXPECT_GT(inGlass, 10) << "the weight is the water the left glass holds";
}

TEST_F(TestbedTest, TheSpringThrowsTheBoxOnItsPlateHigh) {
  ASSERT_TRUE(Start("spring-throw"));
  WeakRef<Node> box = Object("PrimitivesBox");
  Vec2 start = At(box);
  Reach r = Track(box, 120);
  EXPECT_GT(r.high.y, start.y + 6);
  EXPECT_NEAR(r.high.x, start.x, 0.5f) << "straight up";
}

TEST_F(TestbedTest, ABallDroppedIntoTheFirstGateLeavesTheSecondAndTheWaterFollows) {
  ASSERT_TRUE(Start("portal-pair"));
  WeakRef<Node> ball = Object("PrimitivesBall");
  Vec2 start = At(ball);
  ASSERT_LT(start.x, 0);
  // On the left it never falls past the first gate (y -8): it is sent across.
  float lowestOnTheLeft = start.y;
  for (int i = 0; i < Run().Scene().frames; ++i) {
    Run().RunFrames(1);
    if (At(ball).x < 0) lowestOnTheLeft = std::min(lowestOnTheLeft, At(ball).y);
  }
  EXPECT_GT(lowestOnTheLeft, -8.5f);
  Vec2 end = At(ball);
  EXPECT_NEAR(end.x, 8, 1) << "under the second gate";
  EXPECT_LT(end.y, 2) << "below the second gate, which faces down";
  EXPECT_EQ(ball->name, "PrimitivesBall") << "through and out: the passing mark is off";
  int across = 0;
  for (const Drop& d : Drops()) across += d.at.x > 5;
  EXPECT_GT(across, 10) << "the water poured into the first gate comes out of the second";
}

TEST_F(TestbedTest, TheRopeHoldsItsBoxUntilThePinIsTapped) {
  ASSERT_TRUE(Start("rope-pin"));
  WeakRef<Node> box = Object("PrimitivesBox"), pin = Object("InteractObjFixed"), rope = Object("Rope");
  Vec2 start = At(box);
  // The tap comes at frame 120; until then the box hangs where it was tied.
  Reach hanging = Track(box, 115);
  EXPECT_GT(hanging.low.y, start.y - 0.3f);
  EXPECT_TRUE(Alive(pin));
  EXPECT_TRUE(Alive(rope));
  PlayToTheEnd();
  EXPECT_FALSE(Alive(pin)) << "the pin broke";
  EXPECT_FALSE(Alive(rope)) << "and took its rope with it";
  EXPECT_LT(At(box).y, -10) << "the box lies on the floor";
}

TEST_F(TestbedTest, TheFanHoldsTheWaterUpInItsColumn) {
  ASSERT_TRUE(Start("fan-column"));
  Run().RunFrames(Run().Scene().frames);
  std::vector<Drop> drops = Drops();
  ASSERT_GT(drops.size(), 50u);
  int aloft = 0, overTheFan = 0;
  for (const Drop& d : drops) {
    aloft += d.at.y > -9;
    overTheFan += std::abs(d.at.x) < 2;
  }
  // Poured three seconds ago from 9.5, falling water would lie on the floor.
  EXPECT_EQ(aloft, static_cast<int>(drops.size())) << "every drop is held up";
  EXPECT_EQ(overTheFan, static_cast<int>(drops.size())) << "in the fan's column";
}

TEST_F(TestbedTest, TheBeltCarriesTheBoxAndTheWaterToTheRightAndOffItsEnd) {
  ASSERT_TRUE(Start("conveyor"));
  WeakRef<Node> box = Object("PrimitivesBox");
  Vec2 start = At(box);
  Reach onBelt = Track(box, 110);
  EXPECT_GT(onBelt.high.x, start.x + 8) << "carried along";
  EXPECT_GT(onBelt.low.y, start.y - 0.3f) << "riding on the belt, not falling";
  PlayToTheEnd();
  EXPECT_GT(At(box).x, 5) << "thrown off the right end";
  EXPECT_LT(At(box).y, -10) << "against the wall, on the floor";
  std::vector<Drop> drops = Drops();
  ASSERT_FALSE(drops.empty());
  int carried = 0;
  for (const Drop& d : drops) carried += d.at.x > 4;
  EXPECT_EQ(carried, static_cast<int>(drops.size())) << "the water poured at x -6 went the same way";
}

TEST_F(TestbedTest, TheBalloonRisesAndPopsOnTheSaw) {
  ASSERT_TRUE(Start("saw-balloon"));
  WeakRef<Node> saw = Object("Serration"), balloon = Object("Balloon");
  Vec2 start = At(balloon);
  Reach r = Track(balloon, Run().Scene().frames);
  EXPECT_GT(r.high.y, start.y + 4) << "it rose";
  EXPECT_LT(r.high.y, At(saw).y) << "up to the blades, never past them";
  EXPECT_FALSE(Alive(balloon)) << "popped";
  EXPECT_TRUE(Alive(saw));
}

TEST_F(TestbedTest, TheCubeTravelsToEachOfItsPointsAndTurnsThere) {
  ASSERT_TRUE(Start("move-cube"));
  WeakRef<Node> cube = Object("MoveCubePlank"), box = Object("PrimitivesBox");
  Reach r = Track(cube, Run().Scene().frames);
  EXPECT_NEAR(r.low.x, -4, 0.1f);
  EXPECT_NEAR(r.high.x, 4, 0.1f);
  EXPECT_NEAR(r.low.y, -4, 0.01f) << "along its path";
  EXPECT_NEAR(r.high.y, -4, 0.01f);
  EXPECT_LT(At(cube).x, r.high.x) << "it turned at the second point";
  EXPECT_NEAR(At(box).x, At(cube).x, 1.5f) << "the box rides along";
}

TEST_F(TestbedTest, TheBoxFloatsAtThePoolsSurface) {
  ASSERT_TRUE(Start("pool"));
  WeakRef<Node> box = Object("PrimitivesBox");
  WeakRef<Node> poolNode = Object("Water2D");
  // Eight seconds to fall in and bob; then for two more it rides the surface.
  Run().RunFrames(480);
  Reach r = Track(box, 120);
  ASSERT_TRUE(poolNode);
  auto* pool = poolNode->GetComponent<Water2D>();
  ASSERT_TRUE(pool);
  EXPECT_GT(pool->risen, 0) << "the poured water joined the pool";
  // The float line: half a unit under the drawn top, which the poured water raised.
  const float surface = -9 + 6 * 0.5f - 0.5f + pool->risen;
  EXPECT_GT(r.low.y, surface - 0.6f) << "not sinking to the bottom (-11.5)";
  EXPECT_LT(r.high.y, surface + 0.6f) << "not thrown out of the water";
  EXPECT_NEAR(r.low.x, -3, 0.3f) << "where it fell in";
}

}  // namespace
}  // namespace bt::test
