/*
 * Hands out the one shared clock state, which keeps its totals in double; the accessors here
 * narrow them to float.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace bt {

Time::State& Time::Current() {
  static State state;
  return state;
}

float Time::time() { return static_cast<float>(Current().time); }
float Time::unscaledTime() { return static_cast<float>(Current().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Current().unscaledTime); }
float Time::deltaTime() {
  auto& s = Current();
  return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return Current().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Current().fixedDeltaTime; }
float Time::timeScale() { return Current().timeScale; }
// A negative scale is stored as 0, and so is NaN, because max keeps its first argument when the
// comparison fails.
void Time::setTimeScale(float scale) { Current().timeScale = std::max(0.0f, scale); }
int64_t Time::frameCount() { return Current().frameCount; }

}  // namespace bt
