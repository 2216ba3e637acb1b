#include "engine/core/StopSignals.h"

#include <csignal>

namespace bt::StopSignals {

namespace {
// Written by the handler only; a plain sig_atomic_t is what a handler may touch.
volatile std::sig_atomic_t gReceived = 0;

void OnStopSignal(int sig) {
  if (gReceived == 0) gReceived = sig;
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
}  // namespace

void Install() {
  for (int sig : kSignals) {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // The first signal asks for a clean stop; the handler then steps aside so
    // that a second one ends a shutdown that does not finish.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(sig, &action, nullptr);
  }
}

int Received() { return gReceived; }

void Reset() { gReceived = 0; }

int ExitStatus(int signal) { return 128 + signal; }

const char* Name(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a stop signal";
  }
}

}  // namespace bt::StopSignals
