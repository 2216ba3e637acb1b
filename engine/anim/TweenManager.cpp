#include "engine/anim/TweenManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace bt {

TweenManager* TweenManager::Get() {
  Engine* e = Engine::Current();
  if (!e) {
    Log::Error("tween: no engine is running");
    return nullptr;
  }
  return e->GetOrAddSystem<TweenManager>();
}

Tween TweenManager::Add(std::shared_ptr<TweenCore> core) {
  Engine* e = Engine::Current();
  // Made during a frame, it first moves on the next one: no time has passed for it yet.
  if (e && e->InFrame()) core->bornFrame = Time::frameCount();
  Tween handle(core);
  tweens_.push_back(std::move(core));
  return handle;
}

void TweenManager::PostUpdate() {
  const int64_t frame = Time::frameCount();
  const double scaled = Time::deltaTime(), real = Time::unscaledDeltaTime();
  // Index loop: callbacks may add tweens (they wait for the next frame).
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenCore* t = tweens_[i].get();
    if (!t->Active() || t->inSequence) continue;
    if (t->TargetGone()) {
      t->Kill(false);
      continue;
    }
    if (t->paused || t->bornFrame == frame) continue;
    t->Advance(t->ignoreTimeScale ? real : scaled);
  }
  // Drop finished tweens in place; OnKill may add more, so collect first.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenCore* t = tweens_[i].get();
    if (t->completed && !t->killed && !t->inSequence) t->Kill(false);
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->inSequence; }),
                tweens_.end());
}

int TweenManager::KillTarget(const Object* target, bool complete) {
  if (!target) return 0;
  int count = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenCore* t = tweens_[i].get();
    if (t->Active() && !t->inSequence && t->hasTarget && t->target.Get() == target) {
      t->Kill(complete);
      ++count;
    }
  }
  return count;
}

int TweenManager::KillAll(bool complete) {
  int count = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenCore* t = tweens_[i].get();
    if (t->Active() && !t->inSequence) {
      t->Kill(complete);
      ++count;
    }
  }
  return count;
}

size_t TweenManager::ActiveCount() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
    return t->Active() && !t->inSequence;
  }));
}

}  // namespace bt
