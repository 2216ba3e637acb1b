// Running tweens must not allocate frame after frame: count every allocation
// made while the tween manager moves a crowd of them.
#include <gtest/gtest.h>

#include "engine/anim/TweenManager.h"
#include "engine/anim/Tweens.h"
#include "tests/support/CountingNew.h"
#include "tests/support/TestEngine.h"

using namespace bt;

namespace {

class TweenAllocations : public test::EngineTest {};

TEST_F(TweenAllocations, MovingManyTweensAllocatesNothing) {
  std::vector<float> values(200, 0.0f);
  for (int i = 0; i < 100; ++i) {
    Node* n = Node::Create("n" + std::to_string(i));
    DOLocalMove(n, {1, 2, 0}, 5.0f).SetLoops(-1, LoopType::Yoyo);
    float* v = &values[i];
    DOTo<float>([v] { return *v; }, [v](float x) { *v = x; }, 1, 0.5f).SetLoops(-1, LoopType::Restart);
  }
  engine().RunFrames(2);  // every tween has started
  TweenManager* m = TweenManager::Get();
  gAllocations = 0;
  gCounting = true;
  for (int i = 0; i < 120; ++i) m->PostUpdate();
  gCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
  EXPECT_EQ(m->ActiveCount(), 200u);

  // The counter does see allocations: making a tween is one.
  gCounting = true;
  DOScale(Node::Create("x"), 2.0f, 1.0f);
  gCounting = false;
  EXPECT_GT(gAllocations.load(), 0);
}

}  // namespace
