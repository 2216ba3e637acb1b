/*
 * Builds the time line that SequenceCore::Goto later plays. Tweens go through Place, which checks
 * them and hands shared ownership to the core's item list, while intervals and callbacks edit the
 * core directly. All builders work from two shared marks: length, where the next append goes, and
 * lastStart, where the next Join goes. Once the core has started, the builders change nothing.
 */
#include "engine/anim/Sequence.h"

#include <algorithm>

#include "engine/anim/SequenceCore.h"
#include "engine/core/Log.h"

namespace bt {

Sequence::Sequence(std::shared_ptr<SequenceCore> core) : Tween(std::move(core)) {}

SequenceCore* Sequence::Seq() const { return static_cast<SequenceCore*>(Core()); }

bool Sequence::Place(double start, Tween& t, bool moveLast) {
  SequenceCore* s = Seq();
  std::shared_ptr<TweenCore> child = t.Lock();
  if (!s || !s->Active()) return false;
  if (s->started) {
    Log::Warning("tween: a sequence cannot change once it has started");
    return false;
  }
  if (!child || !child->Active() || child->inSequence || child->started || child.get() == s) {
    Log::Warning("tween: only a new tween that is in no other sequence can join a sequence");
    return false;
  }
  // An endless tween reports a total of -1, which would spoil the length computed below.
  if (child->loops < 0) {
    Log::Warning("tween: an endless tween in a sequence plays one loop");
    child->loops = 1;
  }
  child->inSequence = true;
  s->items.push_back({start, child, nullptr, false});
  // Measured now, so the child's delay and loops must be set before it is placed. The maximum
  // matters for Insert: a 1 s tween at 0.5 leaves a length of 2 unchanged.
  s->length = std::max(s->length, start + child->TotalDuration());
  if (moveLast) s->lastStart = start;
  return true;
}

Sequence& Sequence::Append(Tween t) {
  if (SequenceCore* s = Seq()) Place(s->length, t, true);
  return *this;
}

Sequence& Sequence::Join(Tween t) {
  if (SequenceCore* s = Seq()) Place(s->lastStart, t, false);
  return *this;
}

Sequence& Sequence::Insert(float seconds, Tween t) {
  if (Seq()) Place(std::max(0.0f, seconds), t, true);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  SequenceCore* s = Seq();
  if (s && s->Active() && !s->started) {
    // A Join after the wait starts together with the wait, not after it.
    s->lastStart = s->length;
    s->length += std::max(0.0f, seconds);
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> f) {
  SequenceCore* s = Seq();
  if (s && s->Active() && !s->started) {
    s->lastStart = s->length;
    // A callback adds no length; at the very end it still fires, because Goto walks the items
    // before it tests for completion.
    s->items.push_back({s->length, nullptr, std::move(f), false});
  }
  return *this;
}

float Sequence::Duration() const {
  SequenceCore* s = Seq();
  return s ? static_cast<float>(s->length) : 0.0f;
}

}  // namespace bt
