// Runs every tween once per frame, after Update (PostUpdate), in game time
// or real time. Created on first use. A frame moves the tweens without
// allocating: finished ones are dropped in place.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"

namespace bt {

class TweenManager : public EngineSystem {
 public:
  /// The running engine's manager (added on first use); null without an engine.
  static TweenManager* Get();

  /// Early in PostUpdate, so systems after it see this frame's values.
  int Order() const override { return -100; }
  void PostUpdate() override;

  /// Takes a new tween over and returns its handle.
  Tween Add(std::shared_ptr<TweenCore> core);
  /// Kills every tween whose target is `target`; returns how many.
  int KillTarget(const Object* target, bool complete = false);
  int KillAll(bool complete = false);
  /// Tweens being driven (sequences count once, their children not).
  size_t ActiveCount() const;

 private:
  std::vector<std::shared_ptr<TweenCore>> tweens_;
};

}  // namespace bt
