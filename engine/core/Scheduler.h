// Delayed actions and sequences owned by a component: they stop when their
// owner is destroyed. Waits run in game time (stand still while the time
// scale is 0) or in real time.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace bt {

class Component;

class Scheduler {
 public:
  using Id = uint64_t;
  using Action = std::function<void()>;

  /// Runs `action` once, `delay` seconds from now, on the first frame at or
  /// after the delay. A null owner means the action belongs to no one.
  Id Delay(Component* owner, float delay, Action action, bool ignoreTimeScale = false);

  /// A chain of waits and calls run in order; built with Wait and Call.
  class Sequence {
   public:
    Sequence& Wait(float seconds) { steps_.push_back({seconds, nullptr}); return *this; }
    Sequence& Call(Action a) { steps_.push_back({0, std::move(a)}); return *this; }
   private:
    friend class Scheduler;
    struct Step { float wait; Action call; };
    std::vector<Step> steps_;
  };
  Id Run(Component* owner, Sequence seq, bool ignoreTimeScale = false);

  void Cancel(Id id);
  /// Cancels every action owned by the component.
  void CancelAll(Component* owner);
  bool IsPending(Id id) const;
  size_t PendingCount() const;

  /// Called by the engine once per frame, after Update.
  void Tick();
  void Clear() { tasks_.clear(); }

 private:
  struct Task {
    Id id;
    WeakRef<Component> owner;
    bool owned;
    bool realTime;
    double due;
    std::vector<Sequence::Step> steps;
    size_t next = 0;
  };
  double Now(bool realTime) const;
  std::vector<Task> tasks_;
  Id lastId_ = 0;
};

}  // namespace bt
