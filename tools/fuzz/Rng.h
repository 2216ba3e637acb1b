// The fuzz driver's random numbers: SplitMix64, so input i of seed s is the
// same on every machine and every standard library (std:: distributions are
// not portable across implementations).
#pragma once

#include <cstddef>
#include <cstdint>

namespace bt::fuzz {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  /// The generator for input `index` of a run with `seed`, independent of
  /// every other input, so one input can be made again on its own.
  static Rng ForInput(uint64_t seed, uint64_t index) {
    Rng mix(seed ^ (index * 0xD1B54A32D192ED03ull));
    mix.Next();
    return Rng(mix.Next() ^ index);
  }

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// Uniform in [0, n); 0 when n is 0.
  size_t Below(size_t n) { return n ? static_cast<size_t>(Next() % n) : 0; }
  /// True one time in n.
  bool OneIn(size_t n) { return Below(n) == 0; }
  template <class T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(N)];
  }

 private:
  uint64_t state_;
};

}  // namespace bt::fuzz
