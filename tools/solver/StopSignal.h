// A stop asked for by SIGTERM, SIGINT or SIGHUP (a CI timeout, Ctrl-C, a
// closed terminal). The handler only notes the signal and passes it on to the
// worker processes; the search and the runs look at StopRequested() between
// runs and between frames, so a stop ends the process within a frame.
#pragma once

#include <sys/types.h>

namespace bt::solver {

/// Catches SIGTERM, SIGINT and SIGHUP from now on, those not started ignored
/// (no restart of interrupted calls, so a wait for a worker returns).
void InstallStopHandlers();
bool StopRequested();
/// The signal that asked for the stop, 0 when none did.
int StopSignal();
/// The exit status for a stop: 128 + the signal.
int StopExitCode();

/// Most workers the stop can be passed on to at once.
inline constexpr int kMaxStoppableChildren = 256;
/// Worker processes the stop is passed on to; a worker started after the stop
/// was asked for is stopped at once.
void AddStoppableChild(pid_t pid);
void RemoveStoppableChild(pid_t pid);

}  // namespace bt::solver
