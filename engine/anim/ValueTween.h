// A tween of one value read and written through a getter and a setter.
#pragma once

#include <functional>
#include <type_traits>

#include "engine/anim/TweenCore.h"
#include "engine/core/Math.h"

namespace bt {

namespace tweenvalue {
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline float Add(float a, float b) { return a + b; }
inline Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
inline Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
}  // namespace tweenvalue

/// How a rotation tween reaches its angle.
enum class RotateMode {
  /// The shortest way round to the angle (at most 180 degrees).
  Fast,
  /// Exactly from the current angle to the given number (720 turns twice).
  Beyond360,
  /// By the given number of degrees from the current angle.
  Add,
};

template <class T>
class ValueTween : public TweenCore {
 public:
  ValueTween(std::function<T()> get, std::function<void(T)> set, T endValue)
      : getter(std::move(get)), setter(std::move(set)), endValue(endValue) {}

  std::function<T()> getter;
  std::function<void(T)> setter;
  /// The end value, or the change when relative.
  T endValue;
  /// For angles in degrees (float only): reach endValue the shortest way round.
  bool shortestAngle = false;
  T from{}, to{};

 protected:
  void Capture() override {
    from = getter ? getter() : T{};
    to = relative ? tweenvalue::Add(from, endValue) : endValue;
    if constexpr (std::is_same_v<T, float>) {
      if (shortestAngle && !relative) to = from + Mathf::DeltaAngle(from, endValue);
    }
  }
  void Apply(float t) override {
    if (setter) setter(tweenvalue::Lerp(from, to, t));
  }
};

}  // namespace bt
