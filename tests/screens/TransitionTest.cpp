// The black transition: its three callbacks at their real times, the time
// scale, and what game-time waits do meanwhile.
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "tests/screens/ScreensFixture.h"
#include "windows/DelayToDo.h"

namespace bt::test {
namespace {

TEST_F(ScreensTest, TransitionRunsItsCallbacksInOrderOnRealTime) {
  UIManager& m = Manager();
  Node* curtain = m.transitionImage->node();
  float t0 = Time::unscaledTime();
  float callAt = -1, startAt = -1, endAt = -1, gameWaitAt = -1, realWaitAt = -1;
  float scaleInCall = -1;
  // Waits started with the transition: one in game time, one in real time.
  StaticUtils::DelayToDo(&m, 0.1f, [&] { gameWaitAt = Time::unscaledTime() - t0; }, false);
  StaticUtils::DelayToDo(&m, 0.1f, [&] { realWaitAt = Time::unscaledTime() - t0; }, true);
  m.ShowBlack([&] { callAt = Time::unscaledTime() - t0, scaleInCall = Time::timeScale(); },
              [&] { startAt = Time::unscaledTime() - t0; }, [&] { endAt = Time::unscaledTime() - t0; });
  EXPECT_TRUE(curtain->ActiveSelf());
  EXPECT_EQ(Time::timeScale(), 0);

  engine().RunFrames(15);  // 0.25 s: fading in, game time frozen
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_GT(m.transitionImage->color.a, 0.5f);
  EXPECT_LT(gameWaitAt, 0);
  EXPECT_NEAR(realWaitAt, 0.1f, 0.02f);

  engine().RunFrames(45);  // to 1.0 s
  const float frame = 1.0f / 60;
  EXPECT_NEAR(callAt, 0.35f, 2 * frame);
  EXPECT_NEAR(startAt, 0.55f, 2 * frame);
  EXPECT_NEAR(endAt, 0.80f, 2 * frame);
  EXPECT_EQ(scaleInCall, 1);
  EXPECT_EQ(Time::timeScale(), 1);
  // The game-time wait stood still while the curtain came down.
  EXPECT_GT(gameWaitAt, callAt);
  EXPECT_NEAR(gameWaitAt, callAt + 0.1f, 2 * frame);
  EXPECT_FALSE(curtain->ActiveSelf());
  EXPECT_EQ(m.transitionImage->color.a, 0);
}

TEST_F(ScreensTest, TransitionWithoutCallbacksStillLiftsTheCurtain) {
  UIManager& m = Manager();
  m.ShowBlack({}, {}, {});
  engine().RunFrames(30);
  EXPECT_TRUE(m.transitionImage->node()->ActiveSelf());
  EXPECT_EQ(Time::timeScale(), 1);
  engine().RunFrames(30);
  EXPECT_FALSE(m.transitionImage->node()->ActiveSelf());
}

TEST_F(ScreensTest, DelayedActionsDieWithTheirOwner) {
  Node* owner = Node::Create("Owner");
  auto* c = owner->AddComponent<Component>();
  int gameRuns = 0, realRuns = 0;
  StaticUtils::DelayToDo(c, 0.2f, [&] { ++gameRuns; });
  StaticUtils::DelayToDo(c, 0.2f, [&] { ++realRuns; }, true);
  engine().RunFrames(6);
  Engine::Destroy(owner);
  engine().RunFrames(30);
  EXPECT_EQ(gameRuns, 0);
  EXPECT_EQ(realRuns, 0);
  // The same waits with a living owner run once each.
  Node* keeper = Node::Create("Keeper");
  auto* k = keeper->AddComponent<Component>();
  StaticUtils::DelayToDo(k, 0.2f, [&] { ++gameRuns; });
  StaticUtils::DelayToDo(k, 0.2f, [&] { ++realRuns; }, true);
  engine().RunFrames(30);
  EXPECT_EQ(gameRuns, 1);
  EXPECT_EQ(realRuns, 1);
}

TEST_F(EngineTest, WithoutAWindowManagerTheChangeBehindTheCurtainStillHappensAtOnce) {
  // Assets without a UI root: no manager can be built, and none is left over.
  const auto savedRoot = Resources::Root();
  Resources::SetRoot(TempDir());
  Templates::ClearCache();
  LogCapture log;
  std::string order;
  UIManager::ShowBlackOrNow([&] { order += "call "; }, [&] { order += "start "; }, [&] { order += "end"; });
  Resources::SetRoot(savedRoot);
  Templates::ClearCache();
  EXPECT_EQ(UIManager::GetInst(true), nullptr);
  EXPECT_EQ(order, "call start end");
  EXPECT_TRUE(log.Contains("UI root"));
}

}  // namespace
}  // namespace bt::test
