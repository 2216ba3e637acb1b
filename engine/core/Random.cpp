/*
 * Draws come from one shared generator that starts with a fixed seed, so runs repeat even without
 * Seed.
 */
#include "engine/core/Random.h"

namespace bt {

namespace {
std::mt19937& Gen() {
  static std::mt19937 gen(0x5eed);
  return gen;
}
}  // namespace

void Random::Seed(uint32_t seed) { Gen().seed(seed); }

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // The distribution excludes its upper end; one float step higher lets max be drawn.
  std::uniform_real_distribution<float> d(min, std::nextafter(max, max + 1.0f));
  return d(Gen());
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(Gen());
}

float Random::Value() { return Range(0.0f, 1.0f); }

std::mt19937& Random::Engine() { return Gen(); }

}  // namespace bt
