/*
 * Checks that reseeding repeats the same mixed float and integer draws, and that draws stay within
 * their range.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

using bt::Random;

TEST(RandomSource, SameSeedSameDrawsAndRangesHold) {
  auto draw = [] {
    std::vector<float> v;
    for (int i = 0; i < 50; ++i) v.push_back(Random::Range(-1.0f, 1.0f) + Random::Range(0, 5));
    return v;
  };
  Random::Seed(7);
  auto a = draw();
  Random::Seed(7);
  EXPECT_EQ(a, draw());
  for (int i = 0; i < 1000; ++i) {
    int k = Random::Range(0, 3);
    EXPECT_GE(k, 0);
    // The upper bound is exclusive for integers, while the float check below admits it.
    EXPECT_LT(k, 3);
    float f = Random::Range(0.5f, 0.75f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 0.75f);
  }
  // An empty integer range gives its lower bound.
  EXPECT_EQ(Random::Range(4, 4), 4);
}
