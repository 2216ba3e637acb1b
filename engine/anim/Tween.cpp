/*
 * Forwards each call on a handle to the tween's core, reached through a weak pointer that gives
 * null once the core is gone. Setters return the handle itself so that calls chain even when
 * nothing was changed. Timing and value settings pass through Settable, while callbacks, target
 * and time mode only need an active core. Moving the tween is left to the manager or the owning
 * sequence.
 */
#include "engine/anim/Tween.h"

#include "engine/core/Log.h"

namespace bt {

namespace {
// Settings changed after the start would give a jump or be ignored; say so.
bool Settable(TweenCore* c, const char* what) {
  if (!c || !c->Active()) return false;
  // Only warns: the caller still writes the value.
  if (c->started) Log::Warning(std::string("tween: ") + what + " set after the tween started");
  return true;
}
}  // namespace

bool Tween::IsActive() const {
  TweenCore* c = Core();
  return c && c->Active();
}

float Tween::Elapsed() const {
  TweenCore* c = Core();
  return c ? static_cast<float>(c->elapsed) : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenCore* c = Core(); Settable(c, "ease")) c->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenCore* c = Core(); Settable(c, "delay")) c->delay = seconds < 0 ? 0 : seconds;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenCore* c = Core(); Settable(c, "loops")) {
    // Anything below -1 becomes endless; 0 is stored as is, and TweenCore::Goto plays it as one
    // loop.
    c->loops = loops < -1 ? -1 : loops;
    c->loopType = type;
  }
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  if (TweenCore* c = Core(); c && c->Active()) c->ignoreTimeScale = ignore;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (TweenCore* c = Core(); Settable(c, "relative")) c->relative = relative;
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  if (TweenCore* c = Core(); c && c->Active()) {
    c->target = target;
    // The separate flag lets TargetGone tell a destroyed target from one that was never set;
    // passing null removes the tie.
    c->hasTarget = target != nullptr;
  }
  return *this;
}

Tween& Tween::OnStart(std::function<void()> f) {
  if (TweenCore* c = Core(); c && c->Active()) c->onStart = std::move(f);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> f) {
  if (TweenCore* c = Core(); c && c->Active()) c->onUpdate = std::move(f);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> f) {
  if (TweenCore* c = Core(); c && c->Active()) c->onComplete = std::move(f);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> f) {
  // Accepted even after completion, since the manager kills completed tweens later and runs this
  // callback then.
  if (TweenCore* c = Core(); c && !c->killed) c->onKill = std::move(f);
  return *this;
}

void Tween::Pause() {
  // Only the manager reads this flag, so it does not hold back a tween driven by a sequence.
  if (TweenCore* c = Core()) c->paused = true;
}

void Tween::Play() {
  if (TweenCore* c = Core()) c->paused = false;
}

void Tween::Kill(bool complete) {
  if (TweenCore* c = Core()) {
    // On a tween that has already completed, OnComplete does not run again, but OnKill still does.
    c->Kill(complete);
  }
}

void Tween::Complete() {
  if (TweenCore* c = Core()) {
    c->Complete();
  }
}

}  // namespace bt
