/*
 * Prints a backtrace when a fatal signal arrives, and boils the printed text down to one line that
 * names the failure. The two halves share only text: OnFatalSignal writes the "fuzz: backtrace of
 * N frames" line and the frames, and CrashSignature later searches for those same words, so a
 * change to one needs the other. Frame lines pass through FrameNames, which extracts, demangles
 * and shortens them, and TopFrame or HangEntry then picks the one worth naming. Explicit messages
 * such as a failed assertion win over the way the process ended.
 */
#include "tools/fuzz/CrashReport.h"
#include "tools/fuzz/Sanitizers.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace bt::fuzz {

namespace {

// Uses plain write because the signal handler calls this, and stdio or streams may hold a lock or
// allocate at the moment of the crash.
void WriteText(const char* text) {
  ssize_t ignored = write(STDERR_FILENO, text, strlen(text));
  (void)ignored;
}

// Room for the frames of a stack overflow; only both ends are printed.
constexpr int kMaxFrames = 1 << 18;
// Static because 262144 pointers take 2 MiB with 8-byte pointers, far more than the handler's 256
// KiB stack.
void* gFrames[kMaxFrames];

// Fills the buffer from its end: 305 stores 5, 0, 3 and prints from the 3. The do loop makes 0
// print one digit; n must not be negative.
void WriteNumber(long n) {
  char buf[24];
  int i = sizeof buf;
  buf[--i] = '\0';
  do buf[--i] = static_cast<char>('0' + n % 10); while ((n /= 10) && i > 0);
  WriteText(buf + i);
}

void OnFatalSignal(int sig) {
  WriteText("\nfuzz: signal SIG");
  WriteText(SignalName(sig));
  int n = backtrace(gFrames, kMaxFrames);
  WriteText("\nfuzz: backtrace of ");
  WriteNumber(n);
  WriteText(" frames\n");
  // The first frames show where it crashed and the last ones how it got there. For n = 30000 these
  // are frames 0 to 39 and 29960 to 29999; the line above still gives the full count.
  constexpr int kEnds = 40;
  if (n <= 2 * kEnds) {
    backtrace_symbols_fd(gFrames, n, STDERR_FILENO);
  } else {
    backtrace_symbols_fd(gFrames, kEnds, STDERR_FILENO);
    WriteText("...\n");
    backtrace_symbols_fd(gFrames + n - kEnds, kEnds, STDERR_FILENO);
  }
  WriteText("fuzz: end of backtrace\n");
  // SA_RESETHAND put the default action back: this raise ends the process.
  raise(sig);
}

std::string Demangle(const std::string& name) {
  int status = 0;
  char* out = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
  // Names that are not mangled, such as main, fail to demangle and are returned as they came.
  if (status != 0 || !out) return name;
  std::string text = out;
  std::free(out);
  return text;
}

// "bt::Foo<int>::Bar(float) const" -> "bt::Foo::Bar": template arguments and
// parameters say little and make names long.
std::string Shorten(const std::string& name) {
  std::string out;
  int angle = 0, paren = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    // An operator's name is copied up to its parameter list, so the angle signs of operator< or
    // operator-> don't upset the bracket count.
    if (name.compare(i, 8, "operator") == 0) {
      size_t end = name.find('(', i + 8);
      if (end == std::string::npos) end = name.size();
      out += name.substr(i, end - i);
      i = end - 1;
      continue;
    }
    if (c == '<') ++angle;
    else if (c == '>' && angle) --angle;
    else if (c == '(') ++paren;
    else if (c == ')' && paren) --paren;
    else if (!angle && !paren) out += c;
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == ':')) out.pop_back();
  // Dropping the parameters of "Bar(float) const" leaves "Bar const", so the qualifier goes last.
  if (out.ends_with(" const")) out.resize(out.size() - 6);
  return out;
}

std::string Basename(std::string path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The mangled name of a backtrace_symbols line "file(_ZN...+0x1f) [0x...]".
std::string FrameSymbol(const std::string& line) {
  size_t open = line.find('(');
  size_t plus = line.find('+', open);
  // Frames without a symbol look like "file(+0x1f)" and give an empty name. A missing '(' makes
  // the search for '+' start at npos, which finds nothing.
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return "";
  return line.substr(open + 1, plus - open - 1);
}

// An AddressSanitizer frame "    #3 0x... in bt::Foo::Bar(int) /path/file.cpp:12".
std::string AsanFrameSymbol(const std::string& line) {
  size_t in = line.find(" in ");
  if (line.find('#') == std::string::npos || in == std::string::npos) return "";
  std::string rest = line.substr(in + 4);
  // The text after the last space is the source location, so parameters that contain spaces stay
  // with the name.
  size_t space = rest.rfind(' ');
  return space == std::string::npos ? rest : rest.substr(0, space);
}

bool IsMachinery(const std::string& name) {
  // Entries match anywhere in the name, so one prefix covers a whole family of functions.
  static const char* kSkip[] = {"bt::fuzz::", "__restore_rt", "raise", "abort", "__assert", "gsignal",
                                "pthread_kill", "__pthread", "__cxa", "__gnu_cxx::__verbose", "std::terminate",
                                "__sanitizer", "__asan", "__interceptor", "__ubsan", "_Unwind", "__libc"};
  for (const char* s : kSkip)
    if (name.find(s) != std::string::npos) return true;
  return name.starts_with("std::__terminate") || name.starts_with("__");
}

std::vector<std::string> FrameNames(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    std::string symbol = FrameSymbol(line);
    // The missing space before "[0x" is the form backtrace_symbols_fd writes; asking for it keeps
    // other lines with parentheses out.
    if (!symbol.empty() && line.find(")[0x") != std::string::npos) {
      names.push_back(Shorten(Demangle(symbol)));
      continue;
    }
    symbol = AsanFrameSymbol(line);
    if (!symbol.empty()) names.push_back(Shorten(symbol));
  }
  return names;
}

// The first frame of our own code (bt::, not the driver), else the first
// named frame that is not the signal or abort machinery.
std::string TopFrame(const std::vector<std::string>& lines) {
  // Names run from the innermost frame outwards. With abort, std::sort, bt::Foo::Bar the first
  // loop gives bt::Foo::Bar, although std::sort is nearer the crash.
  const std::vector<std::string> names = FrameNames(lines);
  for (const std::string& name : names)
    if (name.starts_with("bt::") && !IsMachinery(name)) return name;
  for (const std::string& name : names)
    if (!IsMachinery(name)) return name;
  return "";
}

// Where a hang was entered: the game's function the target called. The top
// frame of a hang is wherever the loop happened to be, so it names nothing.
std::string HangEntry(const std::vector<std::string>& lines) {
  const std::vector<std::string> names = FrameNames(lines);
  for (size_t i = 0; i < names.size(); ++i) {
    if (!names[i].starts_with("bt::fuzz::RunDocument") && !names[i].starts_with("bt::fuzz::RunPack")) continue;
    // Walks inwards from the target, so the first match is the outermost call it made: bt::A,
    // bt::B, RunDocument gives bt::B.
    for (size_t j = i; j-- > 0;)
      if (names[j].starts_with("bt::")) return names[j];
  }
  return "";
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  size_t start = s.find_first_not_of(' ');
  return start == std::string::npos ? "" : s.substr(start);
}

}  // namespace

// Returns literals only, so the signal handler can call it.
const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SEGV";
    case SIGBUS: return "BUS";
    case SIGFPE: return "FPE";
    case SIGILL: return "ILL";
    case SIGABRT: return "ABRT";
    case SIGKILL: return "KILL";
    case SIGTERM: return "TERM";
    case SIGINT: return "INT";
    case SIGXCPU: return "XCPU";
    default: return "?";
  }
}

void InstallCrashHandler() {
  if (kAsan) return;
  // The handler needs a stack of its own to report a stack overflow.
  static std::vector<char> altStack(256 * 1024);
  stack_t ss{};
  ss.ss_sp = altStack.data();
  ss.ss_size = altStack.size();
  sigaltstack(&ss, nullptr);
  // backtrace() loads its unwinder on first use; do it now, not in the handler.
  void* warm[2];
  backtrace(warm, 2);
  struct sigaction sa{};
  sa.sa_handler = OnFatalSignal;
  // SA_ONSTACK selects the stack above. SA_RESETHAND makes a second crash inside the handler fatal
  // instead of recursive, and SA_NODEFER leaves the signal unblocked so the final raise acts at
  // once.
  sa.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &sa, nullptr);
}

std::string CrashSignature(const std::string& stderrTail, const std::string& ending) {
  const std::vector<std::string> lines = Lines(stderrTail);
  const std::string where = TopFrame(lines);
  const std::string in = where.empty() ? "" : " in " + where;
  // The first line with a known message decides. The offsets below, such as 19, are the lengths of
  // the texts searched for and must change with them.
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (size_t at = line.find("fuzz check failed: "); at != std::string::npos) return line.substr(at + 19);
    if (size_t at = line.find("Assertion `"); at != std::string::npos) {
      // "prog: /path/file.h:12: void f(): Assertion `x' failed." -> "file.h:12: Assertion `x' failed."
      std::string head = line.substr(0, at);
      std::string file;
      size_t colon = head.find(": ");
      if (colon != std::string::npos) {
        std::string rest = head.substr(colon + 2);
        size_t lineEnd = rest.find(": ");
        file = Basename(rest.substr(0, lineEnd)) + ": ";
      }
      // Skipping the 10 characters of "Assertion " turns the example into "assertion file.h:12:
      // `x' failed." plus the frame.
      return "assertion " + file + line.substr(at + 10) + in;
    }
    if (line.starts_with("terminate called after throwing an instance of ")) {
      std::string type = line.substr(47);
      std::string what = i + 1 < lines.size() && lines[i + 1].find("what():") != std::string::npos
                             ? ": " + Trim(lines[i + 1].substr(lines[i + 1].find("what():") + 7))
                             : "";
      if (what.size() > 100) what.resize(100);
      return "uncaught exception " + type + what + in;
    }
    if (size_t at = line.find("ERROR: AddressSanitizer: "); at != std::string::npos) {
      std::string kind = line.substr(at + 25);
      // Only the error kind is kept, since the addresses after it can differ between runs and
      // would split one failure into many.
      kind = kind.substr(0, kind.find(' '));
      return "AddressSanitizer " + kind + in;
    }
    if (size_t at = line.find("runtime error: "); at != std::string::npos) {
      std::string place = Basename(line.substr(0, at));
      return "undefined behaviour " + place + line.substr(at + 15);
    }
  }
  // Reached only when no message explained the failure.
  if (ending == "hang") {
    const std::string entry = HangEntry(lines);
    const std::string name = entry.empty() ? where : entry;
    return name.empty() ? "hang" : "hang in " + name;
  }
  // A fatal signal with a very deep stack is a stack overflow.
  for (const std::string& line : lines) {
    if (size_t at = line.find("fuzz: backtrace of "); at != std::string::npos) {
      // atol stops at " frames". A count of 30000 after SIGSEGV gives "stack overflow (SIGSEGV)".
      if (std::atol(line.c_str() + at + 19) > 5000) return "stack overflow (" + ending + ")" + in;
    }
  }
  return ending + in;
}

}  // namespace bt::fuzz
