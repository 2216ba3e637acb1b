// Building blocks of the synthesiser: oscillators, envelopes, noise and
// filters over mono float buffers. Everything is deterministic: the same
// code renders the same bytes, so regenerated clips show no spurious diffs.
#pragma once

#include <cstdint>
#include <vector>

namespace synth {

using Buffer = std::vector<float>;

/// Every clip's sample rate: mono 22050 Hz keeps the assets small and is plenty for these sounds.
inline constexpr int kRate = 22050;
inline constexpr float kPi = 3.14159265358979f;

int Samples(float seconds);
/// Frequency of a MIDI note (69 = A4 = 440 Hz).
float NoteHz(float midi);

/// Waveforms of a phase in cycles (any value; only its fractional part matters).
float Sine(double phase);
float Triangle(double phase);
/// A band-limited-ish square made of its first odd harmonics, so high notes do not alias.
float SoftSquare(double phase, int harmonics = 5);
/// A pulse of the given duty cycle made of its first harmonics: nasal at small widths.
float SoftPulse(double phase, float width, int harmonics = 12);

/// Linear attack, exponential decay to silence: `decay` seconds to fall to about 1/1000.
float Pluck(float t, float attack, float decay);
/// Attack, hold at 1, linear release; 0 outside [0, attack + hold + release].
float Ahr(float t, float attack, float hold, float release);

/// White noise in [-1, 1] from a fixed-seed xorshift generator.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  float Next();
  /// Uniform in [lo, hi).
  float Range(float lo, float hi);

 private:
  uint32_t state_;
};

/// A state-variable filter (topology-preserving form: stable at every cutoff).
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Out Process(float in, float cutoffHz, float q);

 private:
  float ic1_ = 0, ic2_ = 0;
};

/// A one-pole low-pass, for gentle smoothing.
class OnePole {
 public:
  float Process(float in, float cutoffHz);

 private:
  float z_ = 0;
};

/// Adds `src` into `dst` from sample `at`, scaled by `gain`, growing `dst` when needed.
void MixInto(Buffer& dst, const Buffer& src, int at, float gain = 1.0f);
/// Adds `src` into `dst` wrapping around its end (for seamless loops).
void MixWrapped(Buffer& dst, const Buffer& src, int at, float gain = 1.0f);
/// Scales the buffer so its peak is `peak` (no-op for silence).
void Normalize(Buffer& b, float peak);
/// Short fades at both ends so a clip never starts or stops with a click.
void Declick(Buffer& b, float seconds = 0.004f);

}  // namespace synth
