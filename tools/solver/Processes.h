// Child processes for work that needs an engine each: the engine is one per
// process, so levels are solved side by side in copies of the same binary.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bt::solver {

struct ProcessJob {
  /// Program and arguments; argv[0] is the program's path.
  std::vector<std::string> argv;
  /// Where the child's standard output goes (standard error is shared).
  std::filesystem::path output;
};

/// A job's code when it could not start, or was not started because a stop
/// signal came first.
inline constexpr int kNotStarted = -1;

/// Runs the jobs, at most `parallel` at a time, and waits for all of them.
/// Returns each job's exit code in job order: kNotStarted when it did not
/// start, 128 + the signal when it was killed. A stop signal (StopSignal.h)
/// reaches the running jobs; no job starts after it, and the running ones
/// are still waited for.
std::vector<int> RunProcesses(const std::vector<ProcessJob>& jobs, int parallel);

/// The running program's own path (to start copies of it).
std::filesystem::path SelfPath(const char* argv0);

}  // namespace bt::solver
