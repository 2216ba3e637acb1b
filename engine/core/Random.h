// The one random source of the game: every random draw goes through it, so a
// seed makes a run repeatable.
#pragma once

#include <cstdint>
#include <random>

namespace bt {

class Random {
 public:
  static void Seed(uint32_t seed);
  /// Uniform float in [min, max] (both ends included).
  static float Range(float min, float max);
  /// Uniform integer in [min, max) — max excluded; returns min when max <= min.
  static int Range(int min, int max);
  /// Uniform float in [0, 1].
  static float Value();
  static std::mt19937& Engine();
};

}  // namespace bt
