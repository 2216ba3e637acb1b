// A fan casts its box through the water every frame: once its buffers have
// grown, a cast must not allocate. Counts every operator new of this test
// program while the counter is on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/physics/PhysicsFixture.h"
#include "tests/support/CountingNew.h"

namespace bt::test {
namespace {

class CastAllocations : public PhysicsTest {};

TEST_F(CastAllocations, ABoxCastThroughManyDropsAllocatesNothingOnceWarm) {
  // Forty drops in a column, several side by side at the same height, so
  // equal fractions must keep the order they were found in.
  for (int i = 0; i < 40; ++i)
    Ball("Drop" + std::to_string(i), {(i % 4) * 0.3f - 0.45f, 0.5f + (i / 4) * 0.3f}, 0.1f)
        ->GetComponent<Rigidbody2D>()
        ->SetGravityScale(0);
  std::vector<RaycastHit2D> hits;
  ASSERT_EQ(Physics2D::BoxCastNonAlloc({0, 0}, {2, 0.1f}, 0, {0, 1}, 4, hits), 40);
  const std::vector<RaycastHit2D> first = hits;

  gAllocations = 0;
  gCounting = true;
  int found = Physics2D::BoxCastNonAlloc({0, 0}, {2, 0.1f}, 0, {0, 1}, 4, hits);
  gCounting = false;
  EXPECT_EQ(found, 40);
  EXPECT_EQ(gAllocations.load(), 0);
  for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].collider, first[i].collider) << "same order every cast";
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].fraction, hits[i].fraction) << "nearest first";
}

}  // namespace
}  // namespace bt::test
