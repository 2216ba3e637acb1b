#include "engine/anim/SequenceCore.h"

namespace bt {

void SequenceCore::Goto(double t) {
  if (!Active()) return;
  elapsed = t;
  if (t < delay) return;
  Begin();
  double local = t - delay;
  // Items in the order they were placed; each one moves only once reached,
  // so a tween that follows another starts from where that one left off.
  for (auto& item : items) {
    if (!Active()) return;  // a callback may kill the sequence
    if (local < item.start) continue;
    if (item.tween) {
      if (item.tween->TargetGone()) item.tween->Kill(false);
      item.tween->Goto(local - item.start);
    } else if (!item.fired) {
      item.fired = true;
      if (item.callback) item.callback();
    }
  }
  if (!Active()) return;
  if (onUpdate) onUpdate();
  if (local >= length) {
    completed = true;
    if (onComplete) onComplete();
  }
}

void SequenceCore::Complete() {
  if (!Active()) return;
  Goto(delay + length);
}

}  // namespace bt
