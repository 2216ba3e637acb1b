/*
 * Bends a tween's linear progress into eased progress, and converts curves to and from their text
 * names. TweenCore passes in the progress within one loop and hands the result to Apply, so an
 * overshoot reaches the animated value. Nothing here keeps state, so calls need no particular
 * order.
 */
#include "engine/anim/Ease.h"

#include <cmath>
#include <iterator>

namespace bt {

namespace {
constexpr float kPiF = 3.14159265358979f;
// The customary overshoot of the Back curves (about 10 %).
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Indexed by the enumerator's value, so the order must match Ease in the header; a name out of
// place would break both lookups.
constexpr std::string_view kNames[] = {
    "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic",
    "OutCubic", "InOutCubic", "InCirc", "OutCirc", "InOutCirc", "InBack", "OutBack", "InOutBack",
};
}  // namespace

float EaseValue(Ease ease, float t) {
  // These returns also keep the Circ roots real: InCirc at t = 1.2 would take the root of -0.44.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPiF / 2);
    case Ease::OutSine: return std::sin(t * kPiF / 2);
    case Ease::InOutSine: return -(std::cos(kPiF * t) - 1.0f) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1.0f - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1.0f - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4 * t * t)) / 2
                      : (std::sqrt(1.0f - std::pow(-2 * t + 2, 2.0f)) + 1.0f) / 2;
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1.0f + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      // At t = 0.25, u is 0.5 and the result about -0.1; the second half mirrors this with about
      // 1.1 at t = 0.75.
      float u = 2 * t;
      if (t < 0.5f) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
      u -= 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
  }
  return t;
}

std::string_view EaseName(Ease ease) {
  auto i = static_cast<size_t>(ease);
  return i < std::size(kNames) ? kNames[i] : "Linear";
}

bool EaseFromName(std::string_view name, Ease& out) {
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (kNames[i] == name) {
      out = static_cast<Ease>(i);
      return true;
    }
  return false;
}

}  // namespace bt
