// Running tweens must not allocate frame after frame: count every allocation
// made while the tween manager moves a crowd of them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/anim/TweenManager.h"
#include "engine/anim/Tweens.h"
#include "tests/support/TestEngine.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// Optimised builds inline these into callers and then take the free() of a
// pointer that came from operator new for a mismatch; here it is the pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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
