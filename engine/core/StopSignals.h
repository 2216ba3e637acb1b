// The requests to stop that reach a program from outside: SIGTERM (a service
// manager, `timeout`, `kill`), SIGINT (Ctrl-C) and SIGHUP (the terminal went
// away). Once installed, each only raises a flag; the engine's frame loop
// sees it and quits after the frame in progress, so the program's normal
// shutdown (which saves the profile) runs. A second signal of the same kind
// takes its default action, in case that shutdown itself hangs.
//
//   StopSignals::Install();                 // first thing in main
//   engine.RunFrames(n);                    // returns early on a signal
//   if (int sig = StopSignals::Received()) return StopSignals::ExitStatus(sig);
#pragma once

namespace bt::StopSignals {

/// Catches SIGTERM, SIGINT and SIGHUP. Safe to call again.
void Install();
/// The first stop signal caught, 0 while none was. Async-signal-safe to read.
int Received();
/// Forgets a caught signal (tests).
void Reset();
/// The exit status of a program stopped by `signal`: 128 + its number, as a
/// shell reports a program killed by it (130 for SIGINT, 143 for SIGTERM).
int ExitStatus(int signal);
/// "SIGTERM", "SIGINT", "SIGHUP" (another number: "a stop signal").
const char* Name(int signal);

}  // namespace bt::StopSignals
