/*
 * Runs jobs as child processes, a limited number at once, and collects their exit codes.
 * RunProcesses fills free slots through Start, then blocks until a child ends and frees its slot.
 * Once a stop is requested it starts nothing more and polls through WaitAfterStop, which kills the
 * remaining children at a deadline. The map from pid to job index ties each ended child to its
 * place in the result.
 */
#include "tools/solver/Processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include "tools/solver/StopSignal.h"

extern char** environ;

namespace bt::solver {

namespace {

pid_t Start(const ProcessJob& job) {
  if (job.argv.empty()) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, job.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  // The pointers borrow the job's strings, so the job must stay unchanged until the spawn returns.
  for (const std::string& a : job.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so the message uses rc and not errno.
  if (rc != 0) {
    std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(rc));
    return -1;
  }
  return pid;
}

// After a stop the workers end within a frame; one that is stuck inside a
// frame is killed after a grace period, so the stop never hangs.
constexpr auto kStopGrace = std::chrono::seconds(20);

pid_t WaitAfterStop(const std::map<pid_t, size_t>& running, std::chrono::steady_clock::time_point deadline,
                    int& status) {
  while (true) {
    pid_t done = waitpid(-1, &status, WNOHANG);
    // Zero means children are still running; a pid or -1 goes back to the caller, which reads
    // errno.
    if (done != 0) return done;
    if (std::chrono::steady_clock::now() >= deadline)
      for (const auto& [pid, job] : running) kill(pid, SIGKILL);
    usleep(20 * 1000);
  }
}

int ExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::vector<int> RunProcesses(const std::vector<ProcessJob>& jobs, int parallel) {
  std::vector<int> codes(jobs.size(), kNotStarted);
  std::map<pid_t, size_t> running;
  size_t next = 0;
  // At least 1, or the inner loop would start nothing and the outer one would spin forever.
  parallel = std::clamp(parallel, 1, kMaxStoppableChildren);
  std::optional<std::chrono::steady_clock::time_point> killAt;
  while ((next < jobs.size() && !StopRequested()) || !running.empty()) {
    while (next < jobs.size() && !StopRequested() && static_cast<int>(running.size()) < parallel) {
      pid_t pid = Start(jobs[next]);
      if (pid > 0) {
        running[pid] = next;
        AddStoppableChild(pid);
      }
      ++next;
    }
    if (running.empty()) continue;
    int status = 0;
    // Set once, so later passes share one deadline.
    if (StopRequested() && !killAt) killAt = std::chrono::steady_clock::now() + kStopGrace;
    pid_t done = killAt ? WaitAfterStop(running, *killAt, status) : waitpid(-1, &status, 0);
    if (done < 0) {
      if (errno == EINTR) continue;
      break;  // no children left to wait for
    }
    auto it = running.find(done);
    if (it == running.end()) continue;  // not one of ours
    RemoveStoppableChild(done);
    codes[it->second] = ExitCode(status);
    running.erase(it);
  }
  return codes;
}

std::filesystem::path SelfPath(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self;
  return std::filesystem::absolute(argv0, ec);
}

}  // namespace bt::solver
