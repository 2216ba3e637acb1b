/*
 * Steps the test engine by a set number of 60 Hz frames and checks where tweened nodes and plain
 * values stand after each stretch. Time is counted in frames, so a linear 0.5 s tween is half way
 * after 15 and done after 30. Callbacks add to local counters or logs, which show how often and in
 * what order they ran, and the manager's active count shows whether ended tweens were let go.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Time.h"
#include "tests/support/TestEngine.h"

using namespace bt;

namespace {

// 60 Hz frames: 15 frames make 0.25 s.
class Tweens : public test::EngineTest {
 protected:
  Node* MakeNode(const char* name = "n") { return Node::Create(name); }
  size_t Running() { return TweenManager::Get()->ActiveCount(); }
};

TEST_F(Tweens, MovesANodeOverItsDurationAndCompletesOnce) {
  Node* n = MakeNode();
  int completed = 0;
  DOLocalMove(n, {4, 2, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  engine().RunFrames(15);
  EXPECT_NEAR(n->LocalPosition().x, 2, 1e-3);
  EXPECT_NEAR(n->LocalPosition().y, 1, 1e-3);
  EXPECT_EQ(completed, 0);
  engine().RunFrames(15);
  EXPECT_EQ(n->LocalPosition(), (Vec3{4, 2, 0}));  // lands exactly
  EXPECT_EQ(completed, 1);
  // Another half second shows that the finished tween is gone and does not fire OnComplete again.
  engine().RunFrames(30);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Running(), 0u);
}

TEST_F(Tweens, DefaultEaseIsOutQuadAndGameTimeStandsStillAtTimeScaleZero) {
  Node* n = MakeNode();
  DOScale(n, 3.0f, 0.5f);  // from 1
  engine().RunFrames(15);
  // Half way in time OutQuad has already covered 1 - 0.5 * 0.5 = 0.75, so the scale is 1 + 2 *
  // 0.75 = 2.5; a linear default would give 2.
  EXPECT_NEAR(n->LocalScale().x, 1 + 2 * 0.75f, 1e-3);
  Time::setTimeScale(0);
  engine().RunFrames(60);
  EXPECT_NEAR(n->LocalScale().x, 2.5f, 1e-3);
  Time::setTimeScale(1);
  engine().RunFrames(15);
  EXPECT_EQ(n->LocalScale(), (Vec3{3, 3, 3}));
}

TEST_F(Tweens, YoyoOnRealTimeMovesWhileTheGameIsFrozen) {
  // The hint finger: there and back for ever, 0.5 s each way, on real time.
  Node* finger = MakeNode("finger");
  Node* frozen = MakeNode("frozen");
  DOLocalMoveX(finger, 1, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).SetIgnoreTimeScale();
  DOLocalMoveX(frozen, 1, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  Time::setTimeScale(0);
  std::vector<float> seen;
  for (int i = 0; i < 8; ++i) {
    engine().RunFrames(15);
    seen.push_back(finger->LocalPosition().x);
  }
  const float expected[] = {0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(seen[i], expected[i], 1e-3) << "after " << (i + 1) * 15 << " frames";
  EXPECT_EQ(frozen->LocalPosition().x, 0);
  EXPECT_EQ(Running(), 2u);
}

TEST_F(Tweens, LoopKindsAndTheirEnds) {
  float restart = 0, yoyo = 0, incremental = 0;
  int done = 0;
  auto make = [&](float& v, LoopType type) {
    DOTo<float>([&v] { return v; }, [&v](float x) { v = x; }, 10, 0.25f)
        .SetEase(Ease::Linear)
        .SetLoops(2, type)
        .OnComplete([&] { ++done; });
  };
  make(restart, LoopType::Restart);
  make(yoyo, LoopType::Yoyo);
  make(incremental, LoopType::Incremental);
  engine().RunFrames(21);  // 0.35 s: in the second loop
  // The second loop is 0.1 s into its 0.25 s, or 0.4 of the way: Restart runs from 0 again and
  // stands at 4, Yoyo comes back from 10 to 6, and Incremental goes on from 10 to 14.
  EXPECT_NEAR(restart, 4, 1e-3);
  EXPECT_NEAR(yoyo, 6, 1e-3);
  EXPECT_NEAR(incremental, 14, 1e-3);
  EXPECT_EQ(done, 0);
  engine().RunFrames(9);  // 0.5 s: both loops over
  EXPECT_EQ(restart, 10);
  EXPECT_EQ(yoyo, 0);
  EXPECT_EQ(incremental, 20);
  EXPECT_EQ(done, 3);
}

TEST_F(Tweens, DelayStartsFromTheValueAtTheEndOfTheDelay) {
  Node* n = MakeNode();
  int startedAt = -1;
  DOLocalMoveY(n, 10, 0.2f).SetDelay(0.2f).SetEase(Ease::Linear).OnStart([&] {
    startedAt = static_cast<int>(Time::frameCount());
  });
  engine().RunFrames(6);
  EXPECT_EQ(n->LocalPosition().y, 0);
  n->SetLocalPosition({0, 6, 0});  // moved by someone else while waiting
  engine().RunFrames(6);
  // The 0.2 s delay is 12 frames, so the move starts on frame 12 and runs from 6 to 10. Half of it
  // gives 8, where a start value taken at creation would give 5.
  EXPECT_EQ(startedAt, 12);
  engine().RunFrames(6);  // half of the move
  EXPECT_NEAR(n->LocalPosition().y, 8, 1e-3);
}

TEST_F(Tweens, RotationModes) {
  Node* add = MakeNode("valve");
  Node* fast = MakeNode("fast");
  Node* beyond = MakeNode("beyond");
  add->SetLocalRotation(90);
  fast->SetLocalRotation(350);
  DOLocalRotate(add, -360, 0.4f, RotateMode::Add).SetEase(Ease::Linear);
  DOLocalRotate(fast, 10, 0.4f).SetEase(Ease::Linear);  // the short way, through 0
  DOLocalRotate(beyond, 720, 0.4f, RotateMode::Beyond360).SetEase(Ease::Linear);
  engine().RunFrames(6);  // a quarter
  // Add turns by -360 from 90, so a quarter gives 90 - 90 = 0. The short way from 350 to 10 is 20
  // degrees, a quarter of which reaches 355. Beyond360 keeps both full turns: 720 / 4 = 180.
  EXPECT_NEAR(add->LocalRotation(), 0, 1e-2);
  EXPECT_NEAR(fast->LocalRotation(), 355, 1e-2);
  EXPECT_NEAR(beyond->LocalRotation(), 180, 1e-2);
  engine().RunFrames(18);
  // Angles are read back within one turn, so 90 - 360 shows as 90 and 720 as 0.
  EXPECT_NEAR(add->LocalRotation(), 90, 1e-2);
  EXPECT_NEAR(fast->LocalRotation(), 10, 1e-2);
  EXPECT_NEAR(beyond->LocalRotation(), 0, 1e-2);
}

TEST_F(Tweens, KillStopsWhereItIsKillWithCompleteJumpsToTheEnd) {
  Node* a = MakeNode("a");
  Node* b = MakeNode("b");
  int completeA = 0, completeB = 0, killedA = 0;
  Tween ta = DOLocalMoveX(a, 1, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completeA; }).OnKill([&] {
    ++killedA;
  });
  Tween tb = DOLocalMoveX(b, 1, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completeB; });
  engine().RunFrames(15);
  // A plain Kill leaves the value where it is and runs OnKill without OnComplete; Kill(true) sets
  // the end value and runs OnComplete.
  ta.Kill();
  tb.Kill(true);
  EXPECT_NEAR(a->LocalPosition().x, 0.5f, 1e-3);
  EXPECT_EQ(b->LocalPosition().x, 1);
  EXPECT_FALSE(ta.IsActive());
  engine().RunFrames(30);
  EXPECT_NEAR(a->LocalPosition().x, 0.5f, 1e-3);
  EXPECT_EQ(completeA, 0);
  EXPECT_EQ(killedA, 1);
  EXPECT_EQ(completeB, 1);
  // A handle to a gone tween is harmless.
  ta.Kill(true);
  ta.SetEase(Ease::InCubic).OnComplete([] { FAIL(); });
  engine().RunFrames(2);
}

TEST_F(Tweens, DOKillStopsEveryTweenOfANode) {
  Node* nozzle = MakeNode("nozzle");
  Node* other = MakeNode("other");
  DOMoveY(nozzle, -5, 0.2f);
  DOLocalRotate(nozzle, -360, 0.4f, RotateMode::Add);
  DOMoveY(other, -5, 0.2f);
  EXPECT_EQ(DOKill(nozzle), 2);
  engine().RunFrames(30);
  EXPECT_EQ(nozzle->Position().y, 0);
  EXPECT_EQ(other->Position().y, -5);
}

TEST_F(Tweens, ATweenOnADestroyedNodeStopsWithoutCompleting) {
  Node* parent = MakeNode("companion");
  Node* child = Node::Create("child", parent);
  int completed = 0, killed = 0;
  DOScaleX(parent, 0, 0.3f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  DOScaleX(child, 0, 0.3f).OnComplete([&] { ++completed; });
  engine().RunFrames(5);
  // Destroying the parent takes the child with it, so both tweens must end. Only the parent's
  // tween has an OnKill, hence killed is 1.
  Engine::Destroy(parent);
  engine().RunFrames(30);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(Running(), 0u);
}

TEST_F(Tweens, AValueTweenLinkedToAComponentDiesWithIt) {
  Node* n = MakeNode();
  auto* owner = n->AddComponent<Component>();
  float v = 0;
  // The last argument ties the tween to the component. The node lives on, so the component's end
  // alone has to stop the value.
  DOTo<float>([&] { return v; }, [&](float x) { v = x; }, 1, 0.5f, owner);
  engine().RunFrames(5);
  float at = v;
  Engine::Destroy(owner);
  engine().RunFrames(30);
  EXPECT_EQ(v, at);
}

// A tween made inside a frame starts counting on the next frame.
class Starter : public Component {
 public:
  Tween made;
  void Update() override {
    if (!made.Core() && Time::frameCount() == 2) made = DOLocalMoveX(node(), 1, 0.1f).SetEase(Ease::Linear);
  }
};

TEST_F(Tweens, MadeDuringAFrameItFirstMovesOnTheNext) {
  Node* n = MakeNode();
  n->AddComponent<Starter>();
  engine().RunFrames(2);
  EXPECT_EQ(n->LocalPosition().x, 0);
  engine().RunFrames(3);
  // Three of the tween's six frames have counted, which gives 0.5; had the frame that made it
  // counted too, x would be 4 / 6.
  EXPECT_NEAR(n->LocalPosition().x, 0.5f, 1e-3);
}

TEST_F(Tweens, TheBlackTransitionRunsItsCallbacksOnRealTime) {
  // Fade in over 0.35 s of real time with the game frozen; then the time
  // scale returns, and after 0.2 s a 0.25 s fade out begins.
  float alpha = 0;
  std::vector<std::pair<std::string, float>> calls;
  auto get = [&] { return alpha; };
  auto set = [&](float a) { alpha = a; };
  Time::setTimeScale(0);
  // This fade has to ignore the time scale, because its own OnComplete is what sets the scale back
  // to 1; on game time it would never end.
  DOFade(nullptr, get, set, 1, 0.35f).SetIgnoreTimeScale().OnComplete([&] {
    Time::setTimeScale(1);
    calls.push_back({"call", Time::unscaledTime()});
    DOFade(nullptr, get, set, 0, 0.25f)
        .SetDelay(0.2f)
        .SetIgnoreTimeScale()
        .OnStart([&] { calls.push_back({"startCall", Time::unscaledTime()}); })
        .OnComplete([&] { calls.push_back({"transEndCall", Time::unscaledTime()}); });
  });
  engine().RunFrames(60);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].first, "call");
  // The expected times add up: 0.35 s of fading in, 0.2 s of delay to reach 0.55, and 0.25 s of
  // fading out to reach 0.8. The slack covers rounding to whole frames.
  EXPECT_NEAR(calls[0].second, 0.35f, 1.0f / 60);
  EXPECT_EQ(calls[1].first, "startCall");
  EXPECT_NEAR(calls[1].second, 0.55f, 2.0f / 60);
  EXPECT_EQ(calls[2].first, "transEndCall");
  EXPECT_NEAR(calls[2].second, 0.8f, 2.0f / 60);
  EXPECT_EQ(alpha, 0);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(Tweens, FadeOfAColourMovesOnlyItsAlpha) {
  Color c{0.2f, 0.4f, 0.6f, 1};
  DOFade(nullptr, std::function<Color()>([&] { return c; }), std::function<void(Color)>([&](Color x) { c = x; }), 0,
         0.2f);
  engine().RunFrames(12);
  EXPECT_EQ(c, (Color{0.2f, 0.4f, 0.6f, 0}));
}

TEST_F(Tweens, SequencePlaysItsItemsInOrderFromWhereThePreviousLeftOff) {
  Node* n = MakeNode();
  std::vector<std::string> log;
  Sequence seq = DOSequence();
  seq.Append(DOLocalMoveX(n, 1, 0.25f).SetEase(Ease::Linear))
      .Join(DOScale(n, 2.0f, 0.25f).SetEase(Ease::Linear))
      .AppendInterval(0.25f)
      .AppendCallback([&] { log.push_back("mid"); })
      .Append(DOLocalMoveX(n, 3, 0.25f).SetEase(Ease::Linear))
      .OnComplete([&] { log.push_back("done"); });
  // Join plays the scale beside the first move and adds no time, so move, interval and move make 3
  // * 0.25 s.
  EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
  engine().RunFrames(15);
  EXPECT_NEAR(n->LocalPosition().x, 1, 1e-3);
  EXPECT_NEAR(n->LocalScale().x, 2, 1e-3);
  engine().RunFrames(15);  // the interval
  EXPECT_NEAR(n->LocalPosition().x, 1, 1e-3);
  EXPECT_EQ(log, (std::vector<std::string>{"mid"}));
  engine().RunFrames(8);
  // Eight of 15 frames from 1 to 3 give about 2.07; a start value taken when the sequence was
  // built would give 3 * 8 / 15 = 1.6.
  EXPECT_NEAR(n->LocalPosition().x, 1 + 2 * 8 / 15.0f, 1e-2);  // from 1, not from 0
  engine().RunFrames(10);
  EXPECT_EQ(n->LocalPosition().x, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"mid", "done"}));
  EXPECT_EQ(Running(), 0u);
}

TEST_F(Tweens, KillingASequenceWithCompleteFinishesEverything) {
  Node* n = MakeNode();
  int calls = 0;
  Sequence seq = DOSequence();
  seq.Append(DOLocalMoveX(n, 1, 0.5f)).AppendCallback([&] { ++calls; }).Append(DOLocalMoveY(n, 2, 0.5f));
  engine().RunFrames(3);
  // Three frames in, only the first move is under way. Completing must still run the callback and
  // the second move, and the later frames must not run the callback again.
  seq.Kill(true);
  EXPECT_EQ(n->LocalPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(calls, 1);
  engine().RunFrames(60);
  EXPECT_EQ(calls, 1);
}

TEST_F(Tweens, ACallbackMayStartTheNextTween) {
  // The nozzle: lowering ends, then the valve may spin; chains must not be lost.
  Node* n = MakeNode();
  int second = 0;
  // The second tween is made while the first is completing. Each takes 6 frames, so 20 frames
  // leave room for a start one frame later.
  DOLocalMoveY(n, -1, 0.1f).OnComplete([&] { DOLocalMoveY(n, 0, 0.1f).OnComplete([&] { ++second; }); });
  engine().RunFrames(20);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(n->LocalPosition().y, 0);
}

}  // namespace
