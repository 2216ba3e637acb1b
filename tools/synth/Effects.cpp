// Recipes of the short effects. Each returns samples at kRate, normalised
// below full scale; loudness is balanced by the peak each one is given.
#include <cmath>

#include "tools/synth/Clips.h"

namespace synth {

namespace {

/// A bell-like tone: a sine with an inharmonic partial that dies faster, the
/// way a small chime sounds.
Buffer Chime(float hz, float seconds, float decay, float brightness = 0.35f) {
  Buffer b(Samples(seconds));
  for (size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float body = Sine(hz * t) * Pluck(t, 0.002f, decay);
    float shimmer = Sine(hz * 2.76 * t) * Pluck(t, 0.001f, decay * 0.35f) * brightness;
    float octave = Sine(hz * 2.0 * t) * Pluck(t, 0.002f, decay * 0.6f) * 0.25f;
    b[i] = body + shimmer + octave;
  }
  return b;
}

/// A soft brass-like note for the fanfare: a pulse opened by a filter that follows the envelope.
Buffer Brass(float hz, float seconds, float attack, float release) {
  Buffer b(Samples(seconds + release));
  Svf filter;
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float env = Ahr(t, attack, seconds - attack, release);
    float vibrato = 1.0f + 0.004f * Sine(5.5 * t) * std::min(1.0f, t / 0.3f);
    phase += hz * vibrato / kRate;
    float raw = SoftPulse(phase, 0.3f, 14) * 0.6f + Sine(phase) * 0.4f;
    b[i] = filter.Process(raw, 400 + 2600 * env, 0.8f).low * env;
  }
  return b;
}

/// A rising or falling sine blip: the sound of one bubble.
Buffer Bubble(float fromHz, float toHz, float seconds) {
  Buffer b(Samples(seconds));
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float u = static_cast<float>(i) / b.size();
    phase += (fromHz + (toHz - fromHz) * u * u) / kRate;
    b[i] = Sine(phase) * std::sin(kPi * u) * (1 - u);
  }
  return b;
}

}  // namespace

Buffer Button() {
  // A soft wooden tick: a quick downward blip over a tiny noise transient.
  Buffer b(Samples(0.12f));
  Noise noise(11);
  Svf f;
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    phase += (1100 - 500 * std::min(1.0f, t / 0.05f)) / kRate;
    float tone = Sine(phase) * Pluck(t, 0.002f, 0.07f);
    float click = f.Process(noise.Next(), 3000, 0.7f).band * Pluck(t, 0.0005f, 0.012f);
    b[i] = tone + 0.6f * click;
  }
  Declick(b, 0.002f);
  Normalize(b, 0.6f);
  return b;
}

Buffer NewButton() {
  // Brighter than the button: two quick rising notes, a small "ta-da".
  Buffer b;
  MixInto(b, Chime(NoteHz(84), 0.25f, 0.18f, 0.2f), 0, 0.8f);   // C6
  MixInto(b, Chime(NoteHz(91), 0.35f, 0.25f, 0.2f), Samples(0.07f));  // G6
  Declick(b, 0.002f);
  Normalize(b, 0.6f);
  return b;
}

Buffer Portal() {
  // A warp: a sine sweeping up with a wobble, inside a swell of airy filtered noise.
  const float seconds = 0.9f;
  Buffer b(Samples(seconds));
  Noise noise(23);
  Svf air;
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float u = t / seconds;
    float hz = 220 * std::pow(5.0f, u) * (1 + 0.06f * Sine(9.0 * t));
    phase += hz / kRate;
    float env = std::sin(kPi * std::pow(u, 0.6f));
    float tone = (Sine(phase) + 0.3f * Sine(phase * 1.5)) * env;
    float whoosh = air.Process(noise.Next(), 500 + 3000 * u, 2.0f).band * env;
    b[i] = 0.6f * tone + 0.8f * whoosh;
  }
  Declick(b);
  Normalize(b, 0.7f);
  return b;
}

Buffer Star() {
  // A bright rising chime: a quick C-major arpeggio that rings out on top.
  const float notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  Buffer b;
  for (int k = 0; k < 4; ++k) {
    float ring = k == 3 ? 0.9f : 0.4f;
    MixInto(b, Chime(NoteHz(notes[k]), ring + 0.1f, ring), Samples(0.06f * k), k == 3 ? 1.0f : 0.7f);
  }
  Declick(b);
  Normalize(b, 0.75f);
  return b;
}

Buffer IntoWater() {
  // A splash: a noise burst through a low-pass closing from bright to dull,
  // a low thump, then a few bubbles rising out of it.
  const float seconds = 0.7f;
  Buffer b(Samples(seconds));
  Noise noise(37);
  Svf f;
  OnePole thumpSmooth;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float cutoff = 300 + 3500 * std::exp(-t / 0.08f);
    float splash = f.Process(noise.Next(), cutoff, 0.9f).low * Pluck(t, 0.004f, 0.45f);
    float thump = thumpSmooth.Process(Sine(90.0 * t - 30 * t * t), 400) * Pluck(t, 0.003f, 0.15f);
    b[i] = 1.4f * splash + 0.35f * thump;
  }
  Noise place(41);
  for (int k = 0; k < 6; ++k) {
    float at = place.Range(0.08f, 0.5f);
    float hz = place.Range(500, 1100);
    MixInto(b, Bubble(hz, hz * 1.8f, place.Range(0.025f, 0.05f)), Samples(at), 0.25f);
  }
  b.resize(Samples(seconds));
  Declick(b);
  Normalize(b, 0.8f);
  return b;
}

Buffer Draw() {
  // The pouring stream, played in a loop while water flows: soft rushing noise
  // with a slow breathing filter and scattered bubbles. The render runs past
  // the loop's end and that overhang is cross-faded into the start, so the
  // loop repeats without a seam.
  const float seconds = 2.0f;
  const int loop = Samples(seconds), fade = Samples(0.25f);
  Buffer b(loop + fade);
  Noise noise(53);
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float breathe = 0.5f + 0.5f * Sine(t / seconds * 2);  // two slow swells per loop
    b[i] = f.Process(noise.Next(), 900 + 700 * breathe, 0.7f).band * (0.75f + 0.25f * breathe);
  }
  for (int i = 0; i < fade; ++i) {
    float in = static_cast<float>(i) / fade;
    // Equal-power: uncorrelated noise keeps its loudness through the fade.
    b[i] = b[i] * std::sqrt(in) + b[loop + i] * std::sqrt(1 - in);
  }
  b.resize(loop);
  Noise place(59);
  for (int k = 0; k < 14; ++k) {
    float hz = place.Range(600, 1400);
    MixWrapped(b, Bubble(hz, hz * 1.6f, place.Range(0.02f, 0.045f)), Samples(place.Range(0, seconds)), 0.12f);
  }
  Normalize(b, 0.45f);
  return b;
}

Buffer Win() {
  // A little fanfare in C: a pick-up of three quick notes, then a held major chord.
  Buffer b;
  const float pickup[] = {67, 72, 76};  // G4 C5 E5
  for (int k = 0; k < 3; ++k) MixInto(b, Brass(NoteHz(pickup[k]), 0.11f, 0.01f, 0.05f), Samples(0.13f * k), 0.7f);
  const float chord[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  int at = Samples(0.39f);
  for (float n : chord) MixInto(b, Brass(NoteHz(n), 0.9f, 0.03f, 0.45f), at, 0.45f);
  MixInto(b, Chime(NoteHz(96), 1.2f, 0.9f), at, 0.25f);  // a sparkle on the top
  Declick(b);
  Normalize(b, 0.8f);
  return b;
}

Buffer Ga() {
  // A duck's quack: a nasal, narrow pulse through two vocal-like resonances,
  // the pitch jumping up at the start and sagging at the end.
  const float seconds = 0.32f;
  Buffer b(Samples(seconds));
  Svf f1, f2;
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float u = t / seconds;
    float hz = 260 + 120 * std::sin(kPi * std::min(1.0f, u * 1.6f)) - 60 * u;
    phase += hz / kRate;
    float src = SoftPulse(phase, 0.12f, 30);
    float formants = f1.Process(src, 1100 - 250 * u, 4.0f).band + 0.7f * f2.Process(src, 2300, 5.0f).band;
    float env = Ahr(t, 0.015f, seconds * 0.55f, seconds * 0.4f);
    b[i] = formants * env * (1 + 0.15f * Sine(28.0 * t));  // a little rasp
  }
  Declick(b);
  Normalize(b, 0.75f);
  return b;
}

Buffer Pop() {
  // A balloon-like pop: a snap of bright noise over a tone that drops fast.
  Buffer b(Samples(0.14f));
  Noise noise(71);
  Svf f;
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    phase += (150 + 650 * std::exp(-t / 0.012f)) / kRate;
    float tone = Sine(phase) * Pluck(t, 0.001f, 0.08f);
    float snap = f.Process(noise.Next(), 2500, 0.6f).high * Pluck(t, 0.0005f, 0.02f);
    b[i] = tone + 0.9f * snap;
  }
  Declick(b, 0.001f);
  Normalize(b, 0.75f);
  return b;
}

Buffer Fail() {
  // A missed try: two soft brass notes falling a third, the second sagging
  // flat as it fades, the "aw" of a level that starts over.
  Buffer b;
  MixInto(b, Brass(NoteHz(64), 0.16f, 0.02f, 0.08f), 0, 0.8f);  // E4
  const float seconds = 0.42f, release = 0.18f;
  Buffer last(Samples(seconds + release));
  Svf filter;
  double phase = 0;
  for (size_t i = 0; i < last.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float env = Ahr(t, 0.03f, seconds - 0.03f, release);
    float hz = NoteHz(60) * (1.0f - 0.06f * std::min(1.0f, t / (seconds + release)));  // C4, sagging
    phase += hz / kRate;
    float raw = SoftPulse(phase, 0.3f, 14) * 0.6f + Sine(phase) * 0.4f;
    last[i] = filter.Process(raw, 350 + 1800 * env, 0.8f).low * env;
  }
  MixInto(b, last, Samples(0.2f));
  Declick(b);
  Normalize(b, 0.7f);
  return b;
}

Buffer Coins() {
  // Coins dropping into a purse: a two-note coin blip, three times, each a bit softer.
  Buffer b;
  for (int k = 0; k < 3; ++k) {
    int at = Samples(0.11f * k);
    float gain = 1.0f - 0.2f * k;
    MixInto(b, Chime(NoteHz(83), 0.08f, 0.06f, 0.5f), at, 0.6f * gain);              // B5
    MixInto(b, Chime(NoteHz(88), 0.35f, 0.28f, 0.5f), at + Samples(0.05f), gain);    // E6
  }
  Declick(b);
  Normalize(b, 0.7f);
  return b;
}

Buffer Award() {
  // A reward: a sparkling climb up a major pentatonic, over a soft sustained chord.
  const float run[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 96};
  Buffer b;
  for (int k = 0; k < 10; ++k) MixInto(b, Chime(NoteHz(run[k]), 0.6f, 0.45f), Samples(0.055f * k), 0.5f);
  const float chord[] = {60, 64, 67};
  for (float n : chord) MixInto(b, Brass(NoteHz(n), 0.9f, 0.15f, 0.5f), 0, 0.25f);
  MixInto(b, Chime(NoteHz(96), 1.0f, 0.8f), Samples(0.55f), 0.6f);
  Declick(b);
  Normalize(b, 0.75f);
  return b;
}

const std::vector<ClipRecipe>& AllClips() {
  static const std::vector<ClipRecipe> clips = {
      {"button", Button}, {"newbutton", NewButton}, {"portal", Portal}, {"star", Star},
      {"intowater", IntoWater}, {"draw", Draw}, {"win", Win}, {"ga", Ga},
      {"pop", Pop}, {"fail", Fail}, {"coins", Coins}, {"award", Award}, {"bg", Bg},
  };
  return clips;
}

}  // namespace synth
