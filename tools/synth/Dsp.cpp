/*
 * Generates and shapes sound sample by sample: oscillators, envelopes, noise, filters and buffer
 * mixing. Oscillators take their phase in cycles, not radians, and envelopes take seconds since
 * the note began. Noise and the two filters carry state between calls, so samples must be fed in
 * order, with one filter object per signal.
 */
#include "tools/synth/Dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

int Samples(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

float NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

// Negative phases wrap into the cycle too: -0.25 gives 0.75.
static double Frac(double x) { return x - std::floor(x); }

float Sine(double phase) { return static_cast<float>(std::sin(2.0 * kPi * Frac(phase))); }

float Triangle(double phase) {
  double p = Frac(phase);
  return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

float SoftSquare(double phase, int harmonics) {
  double p = Frac(phase), sum = 0;
  for (int k = 1; k <= 2 * harmonics - 1; k += 2) sum += std::sin(2.0 * kPi * k * p) / k;
  return static_cast<float>(sum * 4.0 / kPi);
}

float SoftPulse(double phase, float width, int harmonics) {
  // Fourier series of a pulse: sum of sin(pi k w) cos(2 pi k (p - w/2)) / k.
  double p = Frac(phase), sum = 0;
  for (int k = 1; k <= harmonics; ++k)
    sum += std::sin(kPi * k * width) * std::cos(2.0 * kPi * k * (p - width / 2)) / k;
  // The series has no constant term, so the wave averages zero: width 0.25 swings between about
  // 0.75 and -0.25.
  return static_cast<float>(sum * 2.0 / kPi);
}

float Pluck(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  // exp(-6.9) is about 0.001, so decay is the time to fall by 60 dB, not to silence.
  return std::exp(-6.9f * (t - attack) / decay);
}

float Ahr(float t, float attack, float hold, float release) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  t -= attack;
  if (t < hold) return 1;
  t -= hold;
  return t < release ? 1 - t / release : 0;
}

// A xorshift step: a zero state would stay zero and return -1 forever.
float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ / 4294967295.0 * 2.0 - 1.0);
}

float Noise::Range(float lo, float hi) { return lo + (Next() * 0.5f + 0.5f) * (hi - lo); }

Svf::Out Svf::Process(float in, float cutoffHz, float q) {
  // The clamp keeps the tangent's argument below pi/2, where it would blow up.
  float g = std::tan(kPi * std::clamp(cutoffHz, 10.0f, kRate * 0.45f) / kRate);
  float k = 1.0f / std::max(q, 0.1f);
  float a1 = 1.0f / (1.0f + g * (g + k));
  float a2 = g * a1, a3 = g * a2;
  float v3 = in - ic2_;
  float v1 = a1 * ic1_ + a2 * v3;
  float v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  return {v2, v1, in - k * v1 - v2};
}

float OnePole::Process(float in, float cutoffHz) {
  float a = 1.0f - std::exp(-2.0f * kPi * cutoffHz / kRate);
  z_ += a * (in - z_);
  return z_;
}

void MixInto(Buffer& dst, const Buffer& src, int at, float gain) {
  if (at < 0) at = 0;
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void MixWrapped(Buffer& dst, const Buffer& src, int at, float gain) {
  if (dst.empty()) return;
  size_t n = dst.size();
  // The remainder of a negative number is negative, hence the second one: at -1 with n 100 starts
  // at 99.
  size_t start = static_cast<size_t>(((at % static_cast<int>(n)) + static_cast<int>(n)) % static_cast<int>(n));
  for (size_t i = 0; i < src.size(); ++i) dst[(start + i) % n] += src[i] * gain;
}

void Normalize(Buffer& b, float peak) {
  float max = 0;
  for (float s : b) max = std::max(max, std::fabs(s));
  if (max < 1e-9f) return;
  float scale = peak / max;
  for (float& s : b) s *= scale;
}

void Declick(Buffer& b, float seconds) {
  // At most half the buffer, so the two fades never overlap.
  int n = std::min<int>(Samples(seconds), static_cast<int>(b.size() / 2));
  for (int i = 0; i < n; ++i) {
    float g = static_cast<float>(i) / n;
    b[i] *= g;
    b[b.size() - 1 - i] *= g;
  }
}

}  // namespace synth
