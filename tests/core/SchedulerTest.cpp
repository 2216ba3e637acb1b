/*
 * Checks delayed calls, sequences and delayed destruction against a frame clock of 1/60 s. Work is
 * queued through engine().Delays() for an owner component, then frames are run until just before
 * and just after the moment it is due. Destroying the owner drops its pending work.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "tests/support/TestEngine.h"

using namespace bt;

namespace {

class Delays : public test::EngineTest {
 protected:
  Component* Owner() { return Node::Create("owner")->AddComponent<Component>(); }
};

TEST_F(Delays, GameTimeWaitStandsStillWhileTimeScaleIsZeroRealTimeDoesNot) {
  Component* owner = Owner();
  bool game = false, real = false;
  engine().Delays().Delay(owner, 0.5f, [&] { game = true; }, false);
  engine().Delays().Delay(owner, 0.5f, [&] { real = true; }, true);
  Time::setTimeScale(0);
  engine().RunFrames(60);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  Time::setTimeScale(1);
  // 29 frames are 0.483 s, short of the 0.5 s; two more reach 0.517 s. Stepping over frame 30
  // keeps rounding out of the result.
  engine().RunFrames(29);
  EXPECT_FALSE(game);
  engine().RunFrames(2);
  EXPECT_TRUE(game);
}

TEST_F(Delays, RunsOnFirstFrameAtOrAfterTheDelay) {
  Component* owner = Owner();
  int64_t ranAt = -1;
  engine().Delays().Delay(owner, 0.1f, [&] { ranAt = Time::frameCount(); });
  engine().RunFrames(10);
  EXPECT_EQ(ranAt, 6);  // 6 frames of 1/60 s make 0.1 s
}

TEST_F(Delays, CancelledWhenOwnerIsDestroyed) {
  Component* owner = Owner();
  bool ran = false;
  engine().Delays().Delay(owner, 0.1f, [&] { ran = true; });
  Engine::Destroy(owner->node());
  engine().RunFrames(20);
  EXPECT_FALSE(ran);
  // The entry is gone from the queue, not merely skipped when its time came.
  EXPECT_EQ(engine().Delays().PendingCount(), 0u);
}

TEST_F(Delays, SequenceRunsStepsInOrderAndCanBeCancelled) {
  Component* owner = Owner();
  std::vector<int> got;
  Scheduler::Sequence seq;
  seq.Call([&] { got.push_back(1); }).Wait(0.1f).Call([&] { got.push_back(2); }).Wait(0.1f).Call([&] { got.push_back(3); });
  auto id = engine().Delays().Run(owner, seq);
  engine().RunFrames(1);
  EXPECT_EQ(got, (std::vector<int>{1}));
  // Eight frames in all, about 0.13 s: past the first wait but well before the end of the second,
  // so the cancel comes in time to stop the last step.
  engine().RunFrames(7);
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
  engine().Delays().Cancel(id);
  engine().RunFrames(20);
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
}

TEST_F(Delays, DelayedDestroyInGameTime) {
  Node* n = Node::Create("n");
  WeakRef<Node> ref(n);
  Engine::Destroy(n, 0.5f);
  engine().RunFrames(29);
  EXPECT_TRUE(ref);
  engine().RunFrames(2);
  EXPECT_FALSE(ref);
}

}  // namespace
