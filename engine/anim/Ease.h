// Easing curves: map the linear progress of a tween (0..1) to the share of
// the way travelled. Every curve gives exactly 0 at 0 and 1 at 1; the Back
// curves overshoot in between.
#pragma once

#include <string_view>

namespace bt {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
};

/// The ease tweens use unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;

/// The curve at progress t; t is clamped to 0..1.
float EaseValue(Ease ease, float t);
/// The enumerator's name ("OutCirc").
std::string_view EaseName(Ease ease);
/// Parses an enumerator's name; false (out untouched) for an unknown name.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace bt
