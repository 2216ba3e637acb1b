#include "tools/solver/StopSignal.h"

#include <signal.h>

#include <atomic>

namespace bt::solver {

namespace {

std::atomic<int> gSignal{0};

// Slots of the running workers (0: free). Lock-free atomics, so the handler
// may read them.
std::atomic<pid_t> gChildren[kMaxStoppableChildren];

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free);

void PassOn(int signal) {
  for (auto& slot : gChildren)
    if (pid_t pid = slot.load(); pid > 0) kill(pid, signal);
}

void OnStopSignal(int signal) {
  int none = 0;
  gSignal.compare_exchange_strong(none, signal);
  PassOn(signal);
}

}  // namespace

void InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking wait returns with EINTR
  for (int s : {SIGTERM, SIGINT, SIGHUP}) {
    // A signal this process was started with ignored stays ignored: nohup,
    // or a shell's background job that Ctrl-C is not meant to reach.
    struct sigaction old {};
    if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
}

bool StopRequested() { return gSignal.load() != 0; }
int StopSignal() { return gSignal.load(); }
int StopExitCode() { return 128 + gSignal.load(); }

void AddStoppableChild(pid_t pid) {
  for (auto& slot : gChildren) {
    pid_t free = 0;
    if (slot.compare_exchange_strong(free, pid)) break;
  }
  // A stop asked for while the worker was starting did not reach it.
  if (int s = gSignal.load()) kill(pid, s);
}

void RemoveStoppableChild(pid_t pid) {
  for (auto& slot : gChildren) {
    pid_t mine = pid;
    if (slot.compare_exchange_strong(mine, 0)) break;
  }
}

}  // namespace bt::solver
