#include "engine/anim/TweenCore.h"

#include <cmath>

namespace bt {

double TweenCore::TotalDuration() const {
  if (loops < 0) return -1;
  return delay + static_cast<double>(duration) * loops;
}

void TweenCore::Begin() {
  if (started) return;
  started = true;
  Capture();
  if (onStart) onStart();
}

void TweenCore::Finish(int loopCount) {
  // The value at the end of the last loop: back at the start after an even
  // number of yo-yo loops, a whole change per loop when incremental.
  float end = 1.0f;
  if (loopType == LoopType::Yoyo && loopCount % 2 == 0) end = 0.0f;
  if (loopType == LoopType::Incremental) end = static_cast<float>(loopCount);
  Apply(end);
  completed = true;
  if (onUpdate) onUpdate();
  if (onComplete) onComplete();
}

void TweenCore::Goto(double t) {
  if (!Active()) return;
  elapsed = t;
  if (t < delay) return;
  Begin();
  if (!Active()) return;  // onStart may kill it
  double local = t - delay;
  int loopCount = loops == 0 ? 1 : loops;
  // 1. Finished (a zero-length tween finishes as soon as it starts).
  if (duration <= 0 || (loopCount > 0 && local >= static_cast<double>(duration) * loopCount)) {
    Finish(loopCount < 0 ? 1 : loopCount);
    return;
  }
  // 2. Inside loop `index` at linear progress p.
  double index = std::floor(local / duration);
  auto p = static_cast<float>((local - index * duration) / duration);
  float value;
  switch (loopType) {
    case LoopType::Yoyo: value = EaseValue(ease, static_cast<int64_t>(index) % 2 ? 1.0f - p : p); break;
    case LoopType::Incremental: value = static_cast<float>(index) + EaseValue(ease, p); break;
    default: value = EaseValue(ease, p); break;
  }
  Apply(value);
  if (onUpdate) onUpdate();
}

void TweenCore::Complete() {
  if (!Active()) return;
  Begin();
  if (!Active()) return;
  int loopCount = loops <= 0 ? 1 : loops;
  elapsed = delay + static_cast<double>(duration) * loopCount;
  Finish(loopCount);
}

void TweenCore::Kill(bool complete) {
  if (killed) return;
  if (complete) Complete();
  killed = true;
  if (onKill) onKill();
}

}  // namespace bt
