// A handle to a running tween. It never keeps the tween alive: once the tween
// completes or is killed every call is a harmless no-op, so a handle can be
// kept in a field and tested with IsActive() at any time.
//
//   DOLocalMove(node, {0, -2, 0}, 0.2f).SetEase(Ease::OutCirc).OnComplete([] { ... });
#pragma once

#include <functional>
#include <memory>

#include "engine/anim/TweenCore.h"

namespace bt {

class Object;

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(core) {}

  /// Still running (or waiting for its delay): not completed, not killed.
  bool IsActive() const;
  /// Seconds since creation, delay included (0 when gone).
  float Elapsed() const;

  // Settings: meant to be given right after creation, before the tween starts.
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  /// `loops` loops (-1 = for ever) of the given kind.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// true: runs on real time, moving while the time scale is 0.
  Tween& SetIgnoreTimeScale(bool ignore = true);
  /// The end value becomes an offset from the start value.
  Tween& SetRelative(bool relative = true);
  /// Dies (without completing) once `target` is destroyed; DOKill(target) finds it.
  Tween& SetTarget(Object* target);

  /// When the delay is over and the tween starts moving.
  Tween& OnStart(std::function<void()> f);
  /// After every change of the value.
  Tween& OnUpdate(std::function<void()> f);
  /// Once, when the last loop ends (or on Kill(true) / Complete()).
  Tween& OnComplete(std::function<void()> f);
  /// Once, when the tween goes: killed, or removed after completing.
  Tween& OnKill(std::function<void()> f);

  void Pause();
  void Play();
  /// Stops it; with `complete` it first jumps to the end and runs OnComplete.
  void Kill(bool complete = false);
  /// Jumps to the end and completes (an endless tween: to the end of its first loop).
  void Complete();

  TweenCore* Core() const { return core_.lock().get(); }
  std::shared_ptr<TweenCore> Lock() const { return core_.lock(); }

 protected:
  std::weak_ptr<TweenCore> core_;
};

}  // namespace bt
