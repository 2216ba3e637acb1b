// How a dying input tells its story, and how the driver names it.
// In the child: a handler on its own stack prints the signal and a backtrace
// on stderr (also after a stack overflow), then lets the signal kill the
// process. In the driver: the tail of that stderr becomes a short signature,
// the same for every input that fails the same way.
#pragma once

#include <string>

namespace bt::fuzz {

/// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT
/// (not under AddressSanitizer, which reports these itself).
void InstallCrashHandler();

/// "SEGV", "ABRT", ... (signal names without the SIG prefix), "?" for others.
const char* SignalName(int sig);

/// A one-line name for a failure from the child's stderr and how it ended
/// ("SIGABRT", "exit status 3", "hang").
std::string CrashSignature(const std::string& stderrTail, const std::string& ending);

}  // namespace bt::fuzz
