/*
 * Runs fuzz inputs in forked children and turns failures into signatures, counts and, for new
 * ones, written findings. RunInputs sends batches through RunChild and restarts just past an input
 * that ended the child, while ReplayFiles gives each file its own child through RunOne. The child
 * sends indices down one pipe and its stderr down another, and the parent builds a ChildOutcome
 * from the two. Record checks a failed outcome's signature against Findings, the state shared
 * across batches, and may call Minimise, which runs smaller candidates through RunOne again.
 */
#include "tools/fuzz/Supervisor.h"
#include "tools/fuzz/Sanitizers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>

#include "tools/fuzz/CrashReport.h"
#include "tools/fuzz/Mutator.h"

namespace bt::fuzz {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Sent down the progress pipe in place of an index, so no input may have this index: the parent
// would take it for the end of the batch.
constexpr uint64_t kDone = ~0ull;
// Of the current input's stderr the driver keeps the start (where a
// sanitizer names the failure) and the end (where a backtrace ends).
constexpr size_t kHeadBytes = 16 * 1024;
constexpr size_t kTailBytes = 24 * 1024;
// Each trial is a whole child process. One budget covers both the list pass and the byte pass of a
// minimisation.
constexpr int kMinimiseTrials = 300;

// An outcome counts as finished only if the child sent kDone and also exited cleanly. A
// lastStarted of -1 means the child ended before it reported any input.
struct ChildOutcome {
  bool finished = false;     // the child said it ran every input it was given
  int64_t lastStarted = -1;  // the last input it began
  std::string ending;        // "" for a clean exit, else how it ended
  std::string stderrTail;
  // Index and seconds, measured from one report to the next. An input that ends its child has no
  // entry, because no later report closes its interval.
  std::vector<std::pair<uint64_t, double>> times;
};

// With fork off the descriptor is -1 and the write fails harmlessly, so RunOne can report without
// checking for a pipe.
void Report(int fd, uint64_t value) {
  ssize_t ignored = write(fd, &value, sizeof value);
  (void)ignored;
}

// Called in the child after the fork, so the driver keeps its own limits. A core size of 0 stops a
// run with many crashes from filling the disk with core files.
void LimitChild(const RunOptions& options) {
  rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
  if (options.memoryMb > 0 && !kAsan) {
    rlim_t bytes = static_cast<rlim_t>(options.memoryMb) * 1024 * 1024;
    rlimit as{bytes, bytes};
    setrlimit(RLIMIT_AS, &as);
  }
}

std::string Ending(int status) {
  if (WIFSIGNALED(status)) {
    return std::string("SIG") + SignalName(WTERMSIG(status));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) return "exit status " + std::to_string(WEXITSTATUS(status));
  return "";
}

// Runs body(progressFd) in a child and watches it.
ChildOutcome RunChild(const RunOptions& options, const std::function<void(int)>& body) {
  ChildOutcome out;
  // Here the body runs in the driver itself: a crash ends the whole run, and neither the limits,
  // the hang clock nor the stderr capture apply.
  if (!options.fork) {
    body(-1);
    out.finished = true;
    return out;
  }
  int progress[2], errors[2];
  if (pipe2(progress, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0) {
    std::perror("brimtide-fuzz: pipe");
    std::exit(2);
  }
  // Text still buffered at the fork would exist in both processes, and the child's own flush
  // before _exit would print it a second time.
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("brimtide-fuzz: fork");
    std::exit(2);
  }
  if (pid == 0) {
    close(progress[0]);
    close(errors[0]);
    dup2(errors[1], STDERR_FILENO);
    LimitChild(options);
    InstallCrashHandler();
    body(progress[1]);
    Report(progress[1], kDone);
    // _exit skips the exit handlers and static destructors inherited from the driver, and it does
    // not flush stdio either, so that is done by hand.
    std::fflush(nullptr);
    _exit(0);
  }
  // The parent must drop its copies of the write ends. While it held them, the reads below would
  // never see end of file and the loop would not end.
  close(progress[1]);
  close(errors[1]);

  const auto hangLimit = std::chrono::seconds(options.hangSeconds);
  auto started = Clock::now();
  bool progressOpen = true, errorsOpen = true, hung = false;
  std::string pending;  // progress bytes not yet a whole value
  std::string head, tail;  // the current input's stderr
  auto killedAt = Clock::time_point::max();
  // Both pipes are drained until they close, and only then is the child reaped. Waiting for it
  // first could deadlock, with the child blocked on a full stderr pipe.
  while (progressOpen || errorsOpen) {
    auto now = Clock::now();
    if (!hung && now - started > hangLimit) {
      // Ask for a backtrace first: the handler prints where it was stuck.
      hung = true;
      kill(pid, SIGABRT);
      killedAt = now;
    }
    // SIGABRT can be caught or get stuck in its handler, SIGKILL cannot. The child is not reaped
    // until after the loop, so its pid cannot have passed to another process when this repeats.
    if (hung && now - killedAt > std::chrono::seconds(5)) kill(pid, SIGKILL);
    // poll skips an entry whose descriptor is negative, which is how a closed pipe drops out. The
    // 200 ms timeout brings the loop back to the hang check even when the child is silent.
    pollfd fds[2] = {{progressOpen ? progress[0] : -1, POLLIN, 0}, {errorsOpen ? errors[0] : -1, POLLIN, 0}};
    int ready = poll(fds, 2, 200);
    if (ready < 0) continue;
    char buf[4096];
    if (fds[0].revents) {
      ssize_t n = read(progress[0], buf, sizeof buf);
      if (n <= 0) {
        progressOpen = false;
      } else {
        pending.append(buf, static_cast<size_t>(n));
        // One read may bring several values or part of one. With 20 bytes pending, two values are
        // taken and 4 bytes wait for the next read.
        while (pending.size() >= sizeof(uint64_t)) {
          uint64_t value;
          std::copy_n(pending.data(), sizeof value, reinterpret_cast<char*>(&value));
          pending.erase(0, sizeof value);
          auto t = Clock::now();
          // A report closes the interval of the input before it: when 251 arrives, the time since
          // the last report goes to 250. The first report closes nothing, so set-up time is
          // charged to no input.
          if (out.lastStarted >= 0)
            out.times.emplace_back(static_cast<uint64_t>(out.lastStarted), std::chrono::duration<double>(t - started).count());
          started = t;
          if (value == kDone) out.finished = true;
          else out.lastStarted = static_cast<int64_t>(value);
          // The kept stderr starts again at each report, so a long batch does not fill the head
          // with text from inputs that passed.
          head.clear();
          tail.clear();
        }
      }
    }
    if (fds[1].revents) {
      ssize_t n = read(errors[0], buf, sizeof buf);
      if (n <= 0) {
        errorsOpen = false;
      } else {
        std::string_view text(buf, static_cast<size_t>(n));
        // The head fills first and then stays fixed, while the rest runs through the tail, which
        // drops its oldest bytes. Of 50 KiB, the first 16 and the last 24 are kept and the 10
        // between are lost.
        if (head.size() < kHeadBytes) {
          size_t take = std::min(kHeadBytes - head.size(), text.size());
          head.append(text.substr(0, take));
          text.remove_prefix(take);
        }
        tail.append(text);
        if (tail.size() > kTailBytes) tail.erase(0, tail.size() - kTailBytes);
      }
    }
  }
  close(progress[0]);
  close(errors[0]);
  out.stderrTail = tail.empty() ? head : head + "\n...\n" + tail;
  int status = 0;
  waitpid(pid, &status, 0);
  // A hung child dies from the signal sent above, so its status would read as an abort or a kill.
  // The hang flag therefore takes precedence.
  out.ending = hung ? "hang" : Ending(status);
  // A child can send kDone and still fail while flushing or exiting. Clearing the flag makes
  // RunInputs treat that as a failure of the last input started.
  if (!out.ending.empty()) out.finished = false;
  return out;
}

// The last lines of a child's stderr, for a finding's notes.
std::string LastLines(const std::string& text, size_t count) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  size_t from = lines.size() > count ? lines.size() - count : 0;
  std::string out;
  for (size_t i = from; i < lines.size(); ++i) out += lines[i].substr(0, 400) + "\n";
  return out;
}

// The first and last lines of a long stderr: the start names a sanitizer's
// failure, the end holds the backtrace.
std::string ShortLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, 400));
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Texts of up to 70 lines stay whole. With 100 lines, 0 to 19 are printed, then the dots, and
    // i jumps to 50, so 50 to 99 follow.
    if (lines.size() > 70 && i == 20) {
      out += "...\n";
      i = lines.size() - 50;
    }
    out += lines[i] + "\n";
  }
  return out;
}

const char* Prefix(Target t) { return t == Target::Document ? "doc" : "pack"; }
const char* Extension(Target t) { return t == Target::Document ? ".json" : ".bytes"; }
const char* Name(Target t) { return t == Target::Document ? "document" : "pack"; }

// The set of known signatures, which decides whether a failure is new. It keeps a reference to the
// options, so they must outlive it.
class Findings {
 public:
  Findings(const RunOptions& options) : options_(options) {
    if (options.findingsDir.empty()) return;
    std::error_code ec;
    fs::create_directories(options.findingsDir, ec);
    // Findings written by earlier runs count as known.
    for (const auto& entry : fs::directory_iterator(options.findingsDir, ec)) {
      // Only the notes files are read, and their first line is the signature. Write must keep
      // putting it there, or later runs would report old failures as new.
      if (entry.path().extension() != ".txt") continue;
      std::ifstream in(entry.path());
      std::string first;
      std::getline(in, first);
      known_.insert(first);
    }
  }

  bool Known(const std::string& signature) const { return known_.count(signature) != 0; }

  std::string Write(const Finding& f, size_t originalSize, const std::string& tail) {
    // Marked as known even when no folder is set, so a repeat within the same run is only counted.
    known_.insert(f.signature);
    if (options_.findingsDir.empty()) return "";
    std::string stem;
    // Takes the first number for which neither the notes nor the input file exists, so a leftover
    // half of a pair is not overwritten. With doc-001.txt present, the next stem is doc-002.
    for (int n = 1;; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "%s-%03d", Prefix(options_.target), n);
      if (!fs::exists(options_.findingsDir / (std::string(name) + ".txt")) &&
          !fs::exists(options_.findingsDir / (std::string(name) + Extension(options_.target)))) {
        stem = name;
        break;
      }
    }
    const fs::path input = options_.findingsDir / (stem + Extension(options_.target));
    std::ofstream(input, std::ios::binary).write(f.input.data(), static_cast<std::streamsize>(f.input.size()));
    std::ofstream notes(options_.findingsDir / (stem + ".txt"));
    notes << f.signature << "\n";
    if (f.source.empty())
      notes << "found by: brimtide-fuzz " << Name(options_.target) << " --seed " << options_.seed << " (input "
            << f.index << "), " << f.input.size() << " bytes";
    else
      notes << "found by: brimtide-fuzz " << Name(options_.target) << " --replay " << f.source << ", "
            << f.input.size() << " bytes";
    if (f.input.size() != originalSize) notes << " (minimised from " << originalSize << ")";
    notes << "\nreplay: brimtide-fuzz " << Name(options_.target) << " --replay " << input.filename().string() << "\n"
          << "--- the failing input's stderr ---\n"
          << ShortLines(tail);
    return input.string();
  }

 private:
  const RunOptions& options_;
  std::set<std::string> known_;
};

ChildOutcome RunOne(const RunOptions& options, const std::string& input) {
  return RunChild(options, [&](int fd) {
    PrepareTarget(options.target, options.workDir);
    // Reported after the set-up, which restarts the hang clock for the input itself and sets
    // lastStarted to 0, the only index a single run has.
    Report(fd, 0);
    RunTarget(options.target, input);
  });
}

std::string SignatureOf(const ChildOutcome& o) { return o.ending.empty() ? "" : CrashSignature(o.stderrTail, o.ending); }

// Spans of the elements of a document's "root" array, or nothing.
bool RootElements(const std::string& s, std::string& head, std::vector<std::string>& items, std::string& tail) {
  // A plain text search rather than a parse, since the input may not be valid JSON. If the
  // brackets do not match up, the result is false and Minimise goes straight to the byte pass.
  size_t key = s.find("\"root\"");
  if (key == std::string::npos) return false;
  size_t open = s.find('[', key);
  if (open == std::string::npos) return false;
  size_t close = MatchingClose(s, open);
  if (close == std::string::npos) return false;
  // The head keeps the opening bracket and the tail begins with the closing one, so head, items
  // joined by commas and tail make a document again.
  head = s.substr(0, open + 1);
  tail = s.substr(close);
  items.clear();
  size_t at = open + 1;
  while (at < close) {
    while (at < close && (s[at] == ' ' || s[at] == '\n' || s[at] == '\r' || s[at] == '\t' || s[at] == ',')) ++at;
    if (at >= close) break;
    size_t end;
    if (s[at] == '{' || s[at] == '[') {
      end = MatchingClose(s, at);
      if (end == std::string::npos || end > close) return false;
      ++end;
    } else {
      end = s.find_first_of(",]", at);
      if (end == std::string::npos || end > close) end = close;
    }
    items.push_back(s.substr(at, end - at));
    at = end;
  }
  return true;
}

// Removes chunks of a list while the failure stays the same.
template <class Build>
void ShrinkList(std::vector<std::string>& items, const Build& build, const std::function<bool(const std::string&)>& same) {
  // Chunks start at half the list and halve down to one: 5, 2, 1 for ten items. After a removal
  // the position stays, because the following items have moved into it; after a refusal it steps
  // over the chunk.
  for (size_t chunk = std::max<size_t>(items.size() / 2, 1); chunk >= 1; chunk /= 2) {
    for (size_t at = 0; at < items.size();) {
      std::vector<std::string> fewer = items;
      fewer.erase(fewer.begin() + static_cast<long>(at), fewer.begin() + static_cast<long>(std::min(at + chunk, fewer.size())));
      if (same(build(fewer))) items = std::move(fewer);
      else at += chunk;
    }
    if (chunk == 1) break;
  }
}

std::string Minimise(const RunOptions& options, std::string input, const std::string& signature) {
  int trials = kMinimiseTrials;
  std::function<bool(const std::string&)> same = [&](const std::string& candidate) {
    // Once the budget is spent every candidate is refused without starting a child, so a list pass
    // still under way runs out quickly and keeps what it has reached.
    if (trials-- <= 0 || candidate == input) return false;
    return SignatureOf(RunOne(options, candidate)) == signature;
  };
  if (options.target == Target::Document) {
    std::string head, tail;
    std::vector<std::string> items;
    if (RootElements(input, head, items, tail) && items.size() > 1) {
      auto build = [&](const std::vector<std::string>& list) {
        std::string s = head;
        for (size_t i = 0; i < list.size(); ++i) s += (i ? "," : "") + list[i];
        return s + tail;
      };
      ShrinkList(items, build, same);
      input = build(items);
    }
  } else {
    PackShape shape = DecodePack(input);
    // A pack with bytes left over is not rebuilt from its pairs, since those bytes would be lost
    // and may be what makes it fail.
    if (shape.complete && shape.pairs.size() > 1) {
      std::vector<std::string> items;
      // Encodes a pack of one pair and cuts off the 4-byte count, leaving just the pair's own
      // bytes to be joined later.
      for (auto& [k, j] : shape.pairs) items.push_back(EncodePack(0, {{k, j}}).substr(4));
      auto build = [&](const std::vector<std::string>& list) {
        // The original count is written however many pairs remain, because a count that disagrees
        // with the pairs may itself cause the failure.
        std::string s = EncodePack(shape.count, {});
        for (const std::string& item : list) s += item;
        return s;
      };
      ShrinkList(items, build, same);
      input = build(items);
    }
  }
  // Then bytes, in halving chunks.
  for (size_t chunk = std::max<size_t>(input.size() / 2, 1); chunk >= 1 && trials > 0; chunk /= 2) {
    for (size_t at = 0; at < input.size() && trials > 0;) {
      std::string shorter = input;
      shorter.erase(at, chunk);
      if (same(shorter)) input = std::move(shorter);
      else at += chunk;
    }
    if (chunk == 1) break;
  }
  return input;
}

void Note(RunSummary& summary, const ChildOutcome& o) {
  for (const auto& t : o.times) summary.slowest.push_back(t);
  std::sort(summary.slowest.begin(), summary.slowest.end(), [](auto& a, auto& b) { return a.second > b.second; });
  if (summary.slowest.size() > 5) summary.slowest.resize(5);
}

void Record(const RunOptions& options, Findings& known, RunSummary& summary, const ChildOutcome& o,
            std::string input, uint64_t index, const std::string& source = "") {
  Finding f;
  f.source = source;
  f.signature = SignatureOf(o);
  f.index = index;
  const size_t originalSize = input.size();
  const bool fresh = !known.Known(f.signature);
  if (!fresh) {
    ++summary.counts[f.signature];
    return;
  }
  // Hangs are left at full size: each trial that still hung would wait out the limit, and 300
  // trials of 60 seconds come to five hours.
  if (options.minimise && f.signature.rfind("hang", 0) != 0) input = Minimise(options, std::move(input), f.signature);
  f.input = std::move(input);
  // The notes get the stderr of the input as it first failed, not that of the minimised one, and
  // the size from before minimising.
  f.file = known.Write(f, originalSize, o.stderrTail);
  ++summary.counts[f.signature];
  std::cout << "finding: " << f.signature << " (input " << index << ", " << f.input.size() << " bytes"
            << (f.file.empty() ? "" : ", " + f.file) << ")" << std::endl;
  summary.findings.push_back(std::move(f));
}

}  // namespace

RunSummary RunInputs(const RunOptions& options, const Corpus& corpus) {
  RunSummary summary;
  Findings known(options);
  const uint64_t end = options.first + options.inputs;
  uint64_t next = options.first;
  while (next < end && summary.findings.size() < static_cast<size_t>(options.maxFindings) &&
         (options.stopAfter == 0 || summary.failed < options.stopAfter)) {
    const uint64_t batchEnd = std::min(end, next + options.batch);
    ChildOutcome o = RunChild(options, [&](int fd) {
      PrepareTarget(options.target, options.workDir);
      for (uint64_t i = next; i < batchEnd; ++i) {
        // The index goes out before the input is built and run, so a crash in either step is
        // charged to it.
        if (fd >= 0) Report(fd, i);
        RunTarget(options.target, MakeInput(options.target, corpus, options.seed, i));
      }
    });
    Note(summary, o);
    if (o.finished) {
      summary.ran += batchEnd - next;
      next = batchEnd;
      continue;
    }
    // No input can be blamed when the child ends during set-up, and another batch would meet the
    // same set-up, so the run stops here.
    if (o.lastStarted < 0) {
      std::cerr << "brimtide-fuzz: the target stopped before its first input (" << o.ending << "):\n"
                << LastLines(o.stderrTail, 30);
      std::exit(2);
    }
    const auto index = static_cast<uint64_t>(o.lastStarted);
    // Inputs up to and including the failing one count as run. If a batch from 0 to 249 fails at
    // 100, ran grows by 101 and the next batch starts at 101.
    summary.ran += index + 1 - next;
    ++summary.failed;
    // The child's copy of the input died with it, so it is made again from the seed and index.
    // This relies on MakeInput giving the same bytes both times.
    Record(options, known, summary, o, MakeInput(options.target, corpus, options.seed, index), index);
    next = index + 1;
  }
  return summary;
}

RunSummary ReplayFiles(const RunOptions& options, const std::vector<std::string>& files) {
  RunSummary summary;
  Findings known(options);
  for (size_t i = 0; i < files.size(); ++i) {
    std::ifstream in(files[i], std::ios::binary);
    if (!in) {
      std::cerr << "brimtide-fuzz: cannot read " << files[i] << "\n";
      std::exit(2);
    }
    std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ChildOutcome o = RunOne(options, input);
    Note(summary, o);
    ++summary.ran;
    if (o.ending.empty()) {
      std::cout << "ok:      " << files[i] << std::endl;
      continue;
    }
    ++summary.failed;
    std::cout << "fails:   " << files[i] << ": " << SignatureOf(o) << std::endl;
    // Without a folder there is no minimising and no Finding: the failure is counted and the end
    // of its stderr is shown.
    if (options.findingsDir.empty()) {
      std::cout << LastLines(o.stderrTail, 12);
      ++summary.counts[SignatureOf(o)];
    } else {
      // With a findings folder, a failing file is minimised and written
      // there like a finding of a run.
      Record(options, known, summary, o, std::move(input), i, files[i]);
    }
  }
  return summary;
}

}  // namespace bt::fuzz
