// The state of one running tween, owned by the tween manager (or by the
// sequence it was put in). Game code holds a Tween handle instead.
//
// A tween is positional: Goto(t) puts it where it is t seconds after it was
// created (delay included), so a sequence can drive its children the same
// way the manager drives a lone tween.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/anim/Ease.h"
#include "engine/core/Object.h"

namespace bt {

enum class LoopType {
  /// Every loop starts again from the start value.
  Restart,
  /// Odd loops run backwards (there and back).
  Yoyo,
  /// Every loop continues from where the previous ended, by the same change.
  Incremental,
};

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // --- settings (fixed before the tween starts) -----------------------------
  /// Length of one loop, in seconds.
  float duration = 0;
  /// Wait before the start, in seconds.
  float delay = 0;
  Ease ease = kDefaultEase;
  /// Number of loops; -1 loops for ever.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  /// Runs on real time: keeps moving while the time scale is 0.
  bool ignoreTimeScale = false;
  /// The end value is an offset from the start value.
  bool relative = false;
  /// When set, the tween dies (without completing) once this object is destroyed.
  WeakRef<Object> target;
  bool hasTarget = false;

  std::function<void()> onStart, onUpdate, onComplete, onKill;

  // --- state ----------------------------------------------------------------
  bool started = false;
  bool completed = false;
  bool killed = false;
  bool paused = false;
  /// Owned by a sequence: the manager no longer drives it.
  bool inSequence = false;
  /// The frame in which it was created inside the frame loop (it first moves on the next).
  int64_t bornFrame = -1;
  /// Seconds since creation, delay included.
  double elapsed = 0;

  bool Active() const { return !killed && !completed; }
  /// Its target was set and is destroyed (or about to be).
  bool TargetGone() const { return hasTarget && (!target || target->IsDestroyPending()); }
  /// Delay plus every loop; negative for endless tweens.
  virtual double TotalDuration() const;

  /// Moves by dt seconds.
  void Advance(double dt) { Goto(elapsed + dt); }
  /// Puts the tween at `t` seconds since creation, running the callbacks it passes.
  virtual void Goto(double t);
  /// Jumps to the end (an endless tween to the end of its first loop) and completes.
  virtual void Complete();
  /// Stops for good; with `complete` it first jumps to the end.
  void Kill(bool complete);

 protected:
  /// Reads the start value (when the delay is over).
  virtual void Capture() {}
  /// Applies the value at eased progress t (0 start, 1 end, may lie outside).
  virtual void Apply(float t) {}
  void Begin();
  void Finish(int loopCount);
};

}  // namespace bt
