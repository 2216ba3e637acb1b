// A handle to a sequence: tweens and callbacks on one time line, played as
// one tween (delay, time mode, OnComplete, Kill).
//
//   DOSequence().Append(DOScale(n, 1.2f, 0.1f)).Append(DOScale(n, 1, 0.1f))
//               .AppendCallback([] { ... });
//
// The sequence takes the tweens over: from then on they follow its clock and
// its time mode. Build it before it starts (in the same frame). Loops and
// eases do not apply to a sequence as a whole.
#pragma once

#include <functional>

#include "engine/anim/Tween.h"

namespace bt {

class SequenceCore;

class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<SequenceCore> core);

  /// Places `t` after everything placed so far.
  Sequence& Append(Tween t);
  /// Places `t` at the start of the item placed last (they run together).
  Sequence& Join(Tween t);
  /// Places `t` at `seconds` from the sequence's start.
  Sequence& Insert(float seconds, Tween t);
  /// Waits `seconds` after everything placed so far.
  Sequence& AppendInterval(float seconds);
  /// Runs `f` once everything placed so far has ended.
  Sequence& AppendCallback(std::function<void()> f);

  /// Length of the time line in seconds (its delay not included).
  float Duration() const;

 private:
  SequenceCore* Seq() const;
  bool Place(double start, Tween& t, bool moveLast);
};

}  // namespace bt
