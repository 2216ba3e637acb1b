// The background loop "bg": eight bars in C major at 96 beats a minute
// (20 s), a soft pad, a round bass, a plucked melody and a whisper of
// shaker. Every note is written into a circular buffer, so tails that ring
// past the last bar land on the first one and the loop has no seam.
#include <cmath>

#include "tools/synth/Clips.h"

namespace synth {

namespace {

constexpr float kBeat = 60.0f / 96.0f;  // seconds
constexpr int kBars = 8;

struct Chord {
  float root;       // MIDI note of the bass
  float tones[3];   // pad voicing around middle C
};

// I - vi - IV - V - I - vi - ii - V
const Chord kChords[kBars] = {
    {48, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
    {48, {60, 64, 67}}, {45, {60, 64, 69}}, {50, {62, 65, 69}}, {43, {59, 62, 67}},
};

struct Note {
  float midi;
  float eighths;  // length in eighth notes; the rests are 0 midi
};

// Two eighths per beat, eight per bar.
const Note kMelody[] = {
    {76, 2}, {79, 2}, {84, 2}, {79, 2},            // C:  E G C' G
    {81, 3}, {79, 1}, {76, 4},                     // Am: A G E
    {77, 2}, {81, 2}, {84, 2}, {81, 2},            // F:  F A C' A
    {79, 4}, {74, 2}, {71, 2},                     // G:  G D B
    {76, 2}, {79, 2}, {88, 2}, {86, 2},            // C:  E G E' D'
    {84, 3}, {81, 1}, {76, 4},                     // Am: C' A E
    {77, 2}, {81, 2}, {86, 2}, {84, 2},            // Dm: F A D' C'
    {83, 2}, {79, 2}, {74, 3}, {0, 1},             // G:  B G D (breath)
};

Buffer PadNote(float midi, float seconds) {
  Buffer b(Samples(seconds + 0.6f));
  OnePole soften;
  double p1 = 0, p2 = 0;
  float hz = NoteHz(midi);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    p1 += hz * 1.003 / kRate;  // two slightly detuned voices give the pad its slow shimmer
    p2 += hz * 0.997 / kRate;
    float raw = Triangle(p1) + Triangle(p2) + 0.3f * Sine(p1 * 2);
    b[i] = soften.Process(raw, 1200) * Ahr(t, 0.5f, seconds - 0.5f, 0.6f);
  }
  return b;
}

Buffer BassNote(float midi, float seconds) {
  Buffer b(Samples(seconds + 0.1f));
  double phase = 0;
  float hz = NoteHz(midi);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    phase += hz / kRate;
    float env = Pluck(t, 0.01f, seconds * 1.6f) * Ahr(t, 0, seconds, 0.1f);
    b[i] = (Sine(phase) + 0.25f * Sine(phase * 2)) * env;
  }
  return b;
}

Buffer MelodyNote(float midi, float seconds) {
  // A soft mallet: sine with a touch of octave and a quick, round decay.
  Buffer b(Samples(seconds + 0.8f));
  double phase = 0;
  float hz = NoteHz(midi);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    phase += hz / kRate;
    float env = Pluck(t, 0.006f, 0.9f + seconds);
    b[i] = (Sine(phase) + 0.25f * Sine(phase * 2) * Pluck(t, 0.003f, 0.25f) + 0.08f * Triangle(phase * 3)) * env;
  }
  return b;
}

Buffer Shaker(uint32_t seed, float gain) {
  Buffer b(Samples(0.05f));
  Noise noise(seed);
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    b[i] = f.Process(noise.Next(), 6000, 0.7f).high * Pluck(t, 0.004f, 0.04f) * gain;
  }
  return b;
}

}  // namespace

Buffer Bg() {
  const float bar = 4 * kBeat;
  Buffer mix(Samples(kBars * bar), 0.0f);

  for (int i = 0; i < kBars; ++i) {
    const Chord& c = kChords[i];
    int at = Samples(i * bar);
    for (float tone : c.tones) MixWrapped(mix, PadNote(tone, bar), at, 0.07f);
    // Bass on beats one and three, the third beat a fifth up for a gentle lilt.
    MixWrapped(mix, BassNote(c.root, kBeat * 1.8f), at, 0.28f);
    MixWrapped(mix, BassNote(c.root + 7, kBeat * 1.8f), at + Samples(2 * kBeat), 0.22f);
    // Shaker on the off-beats, a little louder on the "and" of two and four.
    for (int e = 1; e < 8; e += 2)
      MixWrapped(mix, Shaker(100 + i * 8 + e, (e == 3 || e == 7) ? 0.07f : 0.045f), at + Samples(e * kBeat / 2));
  }

  float t = 0;
  for (const Note& n : kMelody) {
    float length = n.eighths * kBeat / 2;
    if (n.midi > 0) MixWrapped(mix, MelodyNote(n.midi, length), Samples(t), 0.22f);
    t += length;
  }

  Normalize(mix, 0.7f);
  return mix;
}

}  // namespace synth
