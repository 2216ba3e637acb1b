// The water emitter played by hand: press, hold, drag, release.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "platform/sound/Common.h"
#include "tests/water/WaterPlay.h"
#include "windows/UGUIEvent.h"

namespace bt::test {
namespace {

// Drives the emitter through a whole press: the nozzle comes down, water pours in bursts, and the
// nozzle leaves after release. SetUp plays an empty level, which still has an emitter, and
// subscribes to its count changes so that emitTimes records when water came out. Tests then
// compare three figures that part ways once particles are reused: WaterCount for everything
// emitted, particleCount for what is live, and DestroiedList for what waits to be reused.
class EmitterTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    Play(Doc({}));
    ASSERT_NE(ParticleGenerator::Inst, nullptr);
    Emitter().WaterCountChange.Add([this] {
      // Two particles of one burst report the same game time, so comparing with the last entry
      // stores the burst once. The handler captures the fixture, which is fine because TearDown
      // destroys the world, and the emitter with it, before the fixture goes.
      if (emitTimes.empty() || emitTimes.back() != Time::time()) emitTimes.push_back(Time::time());
    });
  }
  std::vector<float> emitTimes;  // game time of each burst
};

TEST_F(EmitterTest, HoldingLowersTheNozzleThenPoursCountedBurstsEveryInterval) {
  Node* nozzle = Emitter().hydrantTrans;
  ASSERT_NE(nozzle, nullptr);
  EXPECT_FALSE(nozzle->ActiveSelf()) << "the nozzle waits hidden above the screen";

  Press({4, 0});
  Hold(Frames(0.15f));
  EXPECT_TRUE(nozzle->ActiveSelf());
  EXPECT_NEAR(nozzle->Position().x, 4, 0.05f) << "the nozzle drops in above the finger";
  EXPECT_EQ(Emitter().WaterCount(), 0) << "no water while the nozzle is still coming down";

  Hold(Frames(1.0f));
  EXPECT_TRUE(Emitter().isTouched);
  EXPECT_TRUE(Common::IsPlaySoundEffect("SFX:draw")) << "the hose is heard while it pours";
  EXPECT_NEAR(nozzle->Position().y, Emitter().hydrantPosy, 1e-3f);
  ASSERT_GE(emitTimes.size(), 20u);
  // Starts at 1 because a gap needs two bursts.
  for (size_t k = 1; k < emitTimes.size(); ++k)
    EXPECT_GE(emitTimes[k] - emitTimes[k - 1], SceneSetting::inst().WaterSpawnInterval) << k;
  // One or two particles a burst, each counted and live.
  EXPECT_GE(Emitter().WaterCount(), static_cast<int>(emitTimes.size()));
  EXPECT_LE(Emitter().WaterCount(), 2 * static_cast<int>(emitTimes.size()));
  // Nothing has been consumed or reused yet, so live particles and emitted particles are still the
  // same number.
  EXPECT_EQ(Emitter().particleCount(), Emitter().WaterCount());
  for (DynamicParticle* p : Emitter().particleList) {
    EXPECT_EQ(p->node()->tag, "DynamicParticle");
    EXPECT_LT(std::abs(p->node()->Position().x - 4), 1.0f) << "water falls from under the nozzle";
  }

  Release();
  Hold(Frames(0.3f));
  EXPECT_FALSE(Emitter().isTouched);
  EXPECT_FALSE(Common::IsPlaySoundEffect("SFX:draw"));
  EXPECT_FALSE(nozzle->ActiveSelf()) << "the nozzle goes back up out of view";
  int poured = Emitter().WaterCount();
  // Ten more frames show that the count has really stopped, not just paused between two bursts.
  Hold(10);
  EXPECT_EQ(Emitter().WaterCount(), poured);
}

TEST_F(EmitterTest, ATapShorterThanTheNozzleDropPoursNothing) {
  Press({0, 0});
  // Six frames, fewer than the nine after which the previous test still finds no water. The half
  // second after release shows that the pour does not start late either.
  Hold(Frames(0.1f));
  Release();
  Hold(Frames(0.5f));
  EXPECT_EQ(Emitter().WaterCount(), 0);
  EXPECT_FALSE(Emitter().isTouched);
}

TEST_F(EmitterTest, TheNozzleFollowsTheFingerSideways) {
  Press({-6, 0});
  Hold(Frames(0.4f));
  Drag({6, 3});
  Hold(Frames(0.3f));
  EXPECT_NEAR(Emitter().hydrantTrans->Position().x, 6, 0.05f);
  // The spawn point must move along with the nozzle, or water would keep falling from the old
  // place.
  EXPECT_NEAR(Emitter().waterPos.x, 6, 0.05f);
  Release();
}

TEST_F(EmitterTest, NeverMoreThanWaterMaxCountAliveTheOldestIsReused) {
  // A low limit is reached quickly. The change does not leak into other tests, since TearDown
  // reloads SceneSetting.
  SceneSetting::inst().WaterMaxCount = 20;
  Press({0, 0});
  Hold(Frames(1.5f));
  EXPECT_GT(Emitter().WaterCount(), 20);
  EXPECT_EQ(Emitter().particleCount(), 20);
  EXPECT_EQ(Emitter().mTran->ChildCount(), 20u) << "20 particles, nothing more made";
  // The newest particle is always the one just under the nozzle.
  Node* newest = Emitter().particleList.back()->node();
  // A reused particle moves to the back of the list, so the back is the latest emission even after
  // the limit is reached.
  EXPECT_GT(newest->Position().y, 5.5f);
  Release();
}

TEST_F(EmitterTest, TimeScaleZeroStopsThePouring) {
  Press({0, 0});
  Hold(Frames(0.5f));
  int before = Emitter().WaterCount();
  ASSERT_GT(before, 0);
  Time::setTimeScale(0);
  Hold(30);
  EXPECT_EQ(Emitter().WaterCount(), before);
  // The finger was never lifted, so pouring must resume without a second press.
  Time::setTimeScale(1);
  Hold(10);
  EXPECT_GT(Emitter().WaterCount(), before);
  Release();
}

TEST_F(EmitterTest, AfterSuccessHoldingPoursNothingAndTheFlowStopsNextFrame) {
  Press({0, 0});
  Hold(Frames(0.5f));
  ASSERT_TRUE(Emitter().isTouched);
  LevelStage::CurStageInst->SetGameState(GameState::Success);
  Hold(1);
  EXPECT_FALSE(Emitter().isTouched);
  int poured = Emitter().WaterCount();
  Hold(30);
  EXPECT_EQ(Emitter().WaterCount(), poured);
  // The water effect under the nozzle goes off with the flow, separately from the nozzle itself.
  EXPECT_FALSE(Emitter().hydrantTrans->FindChild("intowater")->ActiveSelf());
  EXPECT_TRUE(Emitter().hydrantTrans->ActiveSelf()) << "the nozzle stays down until the finger lifts";
}

TEST_F(EmitterTest, AParticleOnTheWidenedBorderIsConsumedAndReusedCountingAgain) {
  Press({0, 0});
  Hold(Frames(0.3f));
  Release();
  Hold(1);
  ASSERT_GT(Emitter().particleCount(), 0);
  // This pointer stays usable after the particle is consumed, because consuming deactivates the
  // node and keeps it for reuse.
  DynamicParticle* p = Emitter().particleList.front();
  int live = Emitter().particleCount();
  int count = Emitter().WaterCount();
  // Exactly on the border counts as outside, since the visibility check is strict.
  p->node()->SetPosition({PBase::ScreenRightUp.x, 0, 0});
  p->rig->SetVelocity({0, 0});  // on the border, not drifting back in
  Hold(1);
  EXPECT_FALSE(p->node()->ActiveSelf());
  EXPECT_EQ(Emitter().particleCount(), live - 1);
  ASSERT_EQ(Emitter().DestroiedList.size(), 1u);
  EXPECT_EQ(Emitter().WaterCount(), count) << "consuming never changes the count";

  Press({0, 0});
  Hold(Frames(0.3f));
  EXPECT_TRUE(p->node()->ActiveSelf()) << "the consumed particle comes back first";
  // An empty list shows that the waiting particle was used up before others were needed.
  EXPECT_TRUE(Emitter().DestroiedList.empty());
  EXPECT_GT(Emitter().WaterCount(), count);
}

TEST_F(EmitterTest, AParticleDestroyedByItsStateIsNeverHandedOutAgain) {
  Press({0, 0});
  Hold(Frames(0.4f));
  Release();
  Hold(1);
  ASSERT_GT(Emitter().particleCount(), 1);
  DynamicParticle* gone = Emitter().particleList.front();
  int live = Emitter().particleCount();
  // Unlike consuming at the border, this state destroys the particle, so the pointer is not
  // followed again after the next frame.
  gone->SetState(DynamicParticle::STATES::NONE);
  Hold(1);
  EXPECT_EQ(Emitter().particleCount(), live - 1);
  // With the limit equal to the number still alive, the emitter has to recycle from its list at
  // once. A stale entry for the destroyed particle would be picked up here or would upset the
  // final count.
  SceneSetting::inst().WaterMaxCount = live - 1;  // the next emission reuses the oldest live one
  Press({0, 0});
  Hold(Frames(0.4f));
  Release();
  EXPECT_EQ(Emitter().particleCount(), live - 1);
}

TEST_F(EmitterTest, TheEmitterListensToTheWindowManagersTouchSurfaceWhileItLives) {
  UGUIEvent* surface = UIManager::GetInst(false)->TouchEvent;
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(surface->node()->ActiveSelf());
  // Exactly one listener: a second would mean the emitter had subscribed twice.
  EXPECT_EQ(surface->onPointerDown.Count(), 1u);
  LevelStage::DestroyWorld(false);
  Hold(1);
  EXPECT_EQ(ParticleGenerator::Inst, nullptr);
  // The surface belongs to the window manager and outlives the world, so the emitter has to
  // unsubscribe and hide it when it goes.
  EXPECT_FALSE(surface->node()->ActiveSelf());
  EXPECT_TRUE(surface->onPointerDown.Empty());
  Press({0, 0});
  Hold(Frames(0.5f));  // nothing listens: no crash, no water
  Release();
  Hold(1);
}

TEST(DynamicParticleVisibility, StrictlyInsideTheWidenedScreen) {
  // The corners are static, so this test can set them without a scene; PlayTest::SetUp resets them
  // for tests that play one.
  PBase::ScreenLeftDown = {-16, -21, 0};
  PBase::ScreenRightUp = {16, 21, 0};
  struct Case {
    Vec3 p;
    bool visible;
  } cases[] = {
      {{0, 0, 0}, true},      {{15.5f, 0, 0}, true},  {{16, 0, 0}, false}, {{-16, 0, 0}, false},
      {{0, 20.99f, 0}, true}, {{0, 21, 0}, false},    {{0, -30, 0}, false}, {{0, 80, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PBase::IsInsideScreen(c.p), c.visible) << c.p.x << "," << c.p.y;
}

}  // namespace
}  // namespace bt::test
