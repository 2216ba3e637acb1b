// The state of a sequence: tweens and callbacks placed on one time line.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/TweenCore.h"

namespace bt {

class SequenceCore : public TweenCore {
 public:
  struct Item {
    /// Seconds from the sequence's start (after its own delay).
    double start = 0;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
    bool fired = false;
  };
  std::vector<Item> items;
  /// End of the last item, in seconds from the sequence's start.
  double length = 0;
  /// Start of the item appended last (where Join places the next one).
  double lastStart = 0;

  double TotalDuration() const override { return delay + length; }
  void Goto(double t) override;
  void Complete() override;
};

}  // namespace bt
