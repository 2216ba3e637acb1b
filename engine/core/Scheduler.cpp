/*
 * Holds delayed work as tasks, each a list of steps with an index to the next one. Run adds a
 * task, and Tick walks it forward until a wait is not yet over. The index is also the state: up to
 * the step count the task is pending, one past it marks it for the sweep at the end of Tick.
 * Cancelling only sets that mark, so indices into tasks_ hold while Tick loops.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace bt {

double Scheduler::Now(bool realTime) const {
  return realTime ? Time::Current().unscaledTime : Time::Current().time;
}

Scheduler::Id Scheduler::Delay(Component* owner, float delay, Action action, bool ignoreTimeScale) {
  Sequence seq;
  seq.Wait(delay).Call(std::move(action));
  return Run(owner, std::move(seq), ignoreTimeScale);
}

Scheduler::Id Scheduler::Run(Component* owner, Sequence seq, bool ignoreTimeScale) {
  Task t;
  t.id = ++lastId_;
  t.owner = owner;
  t.owned = owner != nullptr;
  t.realTime = ignoreTimeScale;
  t.due = Now(ignoreTimeScale);
  t.steps = std::move(seq.steps_);
  // The first wait starts counting now; later waits start when reached.
  if (!t.steps.empty() && !t.steps[0].call) {
    t.due += t.steps[0].wait;
    t.next = 1;
  }
  tasks_.push_back(std::move(t));
  return lastId_;
}

void Scheduler::Cancel(Id id) {
  for (auto& t : tasks_)
    if (t.id == id) t.next = t.steps.size() + 1;  // swept on the next tick
}

void Scheduler::CancelAll(Component* owner) {
  for (auto& t : tasks_)
    if (t.owned && t.owner.Get() == owner) t.next = t.steps.size() + 1;
}

bool Scheduler::IsPending(Id id) const {
  return std::any_of(tasks_.begin(), tasks_.end(), [id](const Task& t) { return t.id == id && t.next <= t.steps.size(); });
}

size_t Scheduler::PendingCount() const {
  return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return t.next <= t.steps.size(); }));
}

void Scheduler::Tick() {
  // Index loop: actions may schedule more (they run from the next tick on).
  size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    while (true) {
      Task& t = tasks_[i];
      if (t.next >= t.steps.size()) break;
      if (t.owned && !t.owner) {
        t.next = t.steps.size() + 1;
        break;
      }
      // The small margin keeps rounding in the summed times from pushing a wait to the next frame.
      if (Now(t.realTime) + 1e-9 < t.due) break;
      auto& step = t.steps[t.next];
      if (step.call) {
        // The index moves on before the call, so an action that cancels its own task does not have
        // its mark changed afterwards.
        Action a = step.call;
        ++tasks_[i].next;
        a();  // may reallocate tasks_
        continue;
      }
      // Counts from now, not from the old due time: a wait due at 1.00 but seen at 1.02, followed
      // by Wait(0.5), ends at 1.52.
      t.due = Now(t.realTime) + step.wait;
      ++t.next;
    }
    Task& t = tasks_[i];
    if (t.next >= t.steps.size()) t.next = t.steps.size() + 1;
  }
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return t.next > t.steps.size(); }),
               tasks_.end());
}

}  // namespace bt
