// brimtide-fuzz: a seeded mutation fuzzer for the level document reader and
// the level pack reader (docs/fuzzing.md).
//
//   brimtide-fuzz <document|pack> [options] <seed file or folder>...
//   brimtide-fuzz <document|pack> --replay <file>...
//
// The same seed, count and seeds give the same inputs on every machine. Exit
// status: 0 when no input failed, 1 when some did, 2 for bad arguments.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/ParseNumber.h"
#include "tools/fuzz/Corpus.h"
#include "tools/fuzz/Supervisor.h"

namespace {

constexpr const char* kUsage =
    "usage: brimtide-fuzz <document|pack> [options] <seed file or folder>...\n"
    "       brimtide-fuzz <document|pack> [--no-fork] --replay <file>...\n"
    "options:\n"
    "  --seed N          the run's seed (default 1)\n"
    "  --inputs N        how many inputs (default 1000); the seeds themselves come first\n"
    "  --first N         index of the first input (default 0)\n"
    "  --findings DIR    write each new failure there as <doc|pack>-NNN.<json|bytes> and .txt\n"
    "  --no-minimise     write failing inputs as found\n"
    "  --max-findings N  stop after N distinct failures (default 50)\n"
    "  --stop-after N    stop after N failing inputs, known failures included\n"
    "  --batch N         inputs per child process (default 250)\n"
    "  --hang-seconds S  an input still running after S seconds is a hang (default 60)\n"
    "  --memory-mb N     address space of a child, 0 for no limit (default 4096)\n"
    "  --work DIR        scratch folder (default: a new one in the temp folder)\n"
    "  --max-copies N    most copies of a record one mutation makes (default 30)\n"
    "  --print           write input --first to stdout instead of running it\n"
    "  --no-fork         run in this process (for a debugger; a crash ends the run)\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

// Ok is the one ReadNumber outcome that counts as success; the others are folded into false, so
// the caller prints the same message for each.
bool ParseCount(const std::string& text, uint64_t& out) { return bt::ReadNumber(text, out) == bt::NumberRead::Ok; }

}  // namespace

int main(int argc, char** argv) {
  using namespace bt::fuzz;
  // The program name is dropped, so args[0] is the target and options start at index 1.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  RunOptions options;
  if (args[0] == "document") options.target = Target::Document;
  else if (args[0] == "pack") options.target = Target::Pack;
  else return Usage();

  std::vector<std::string> paths;
  bool replay = false;
  bool print = false;
  // Starts at the MutationLimits default, which a run without --max-copies keeps. It is 64 bits
  // wide because ParseCount writes a uint64_t, and is narrowed to int once the corpus exists.
  uint64_t maxCopies = bt::fuzz::MutationLimits{}.maxCopies;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Reads the argument after the option and, on success, moves i onto it so the loop does not
    // see the value again as a path. With "--seed 7 levels", i goes from "--seed" to "7" and the
    // loop's own step reaches "levels".
    auto number = [&](uint64_t& out) {
      if (i + 1 >= args.size() || !ParseCount(args[i + 1], out)) {
        std::cerr << "brimtide-fuzz: " << a << " needs a whole number\n";
        return false;
      }
      ++i;
      return true;
    };
    // Holds values meant for int or long fields until their range has been checked, so no cast
    // below can cut a number short.
    uint64_t n = 0;
    if (a == "--seed") {
      if (!number(options.seed)) return 2;
    } else if (a == "--inputs") {
      if (!number(options.inputs)) return 2;
    } else if (a == "--first") {
      if (!number(options.first)) return 2;
    } else if (a == "--stop-after") {
      if (!number(options.stopAfter)) return 2;
    } else if (a == "--batch") {
      if (!number(options.batch) || options.batch == 0) return Usage();
    } else if (a == "--max-findings") {
      if (!number(n) || n == 0 || n > 100000) return Usage();
      options.maxFindings = static_cast<int>(n);
    } else if (a == "--hang-seconds") {
      if (!number(n) || n == 0 || n > 86400) return Usage();
      options.hangSeconds = static_cast<int>(n);
    } else if (a == "--memory-mb") {
      // 1u << 24 is 16777216, which fits even a 32-bit long. Zero passes on purpose: it means no
      // limit.
      if (!number(n) || n > (1u << 24)) return Usage();
      options.memoryMb = static_cast<long>(n);
    } else if (a == "--findings" && i + 1 < args.size()) {
      // Without a value, --findings misses this branch and ends in the usage text through the "--"
      // test below. The value is taken as it stands, even if it begins with "--".
      options.findingsDir = args[++i];
    } else if (a == "--work" && i + 1 < args.size()) {
      options.workDir = args[++i];
    } else if (a == "--no-minimise") {
      options.minimise = false;
    } else if (a == "--no-fork") {
      options.fork = false;
    } else if (a == "--max-copies") {
      if (!number(maxCopies) || maxCopies == 0 || maxCopies > 10000) return Usage();
    } else if (a == "--print") {
      print = true;
    } else if (a == "--replay") {
      // Only sets a flag; the files after it are collected as ordinary paths, so options may still
      // stand between them.
      replay = true;
    } else if (a.starts_with("--")) {
      // Has to come after the known options. A path that begins with "--" also ends here and must
      // be written as "./--name".
      return Usage();
    } else {
      paths.push_back(a);
    }
  }
  if (paths.empty()) return Usage();

  // Must be noted before the default is filled in, because afterwards workDir no longer tells who
  // chose it. A folder given with --work is kept at the end.
  const bool ownWork = options.workDir.empty();
  if (ownWork)
    options.workDir = std::filesystem::temp_directory_path() / ("brimtide-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(options.workDir);

  RunSummary summary;
  const char* name = options.target == Target::Document ? "document" : "pack";
  // Replay loads no corpus, so --print and --max-copies have no effect on it.
  if (replay) {
    summary = ReplayFiles(options, paths);
  } else {
    auto corpus = LoadCorpus(options.target, paths);
    if (!corpus) {
      std::cerr << "brimtide-fuzz: " << corpus.error() << "\n";
      return 2;
    }
    // Set before the corpus is handed on, so that --print and a real run work under the same
    // limit.
    corpus->limits.maxCopies = static_cast<int>(maxCopies);
    if (print) {
      // No newline or summary is added, so redirected output holds exactly the bytes of the input.
      std::cout << MakeInput(options.target, *corpus, options.seed, options.first);
      return 0;
    }
    summary = RunInputs(options, *corpus);
    // The ending depends on how many distinct signatures failed: none adds nothing, one adds ", 1
    // way", three add ", 3 ways".
    std::cout << name << ": " << summary.ran << " inputs from " << corpus->seeds.size() << " seeds, seed "
              << options.seed << ": " << summary.failed << " failed"
              << (summary.counts.empty() ? "" : summary.counts.size() == 1 ? ", 1 way" : ", " + std::to_string(summary.counts.size()) + " ways")
              << "\n";
    for (auto& [signature, count] : summary.counts) std::cout << "  " << count << " x " << signature << "\n";
  }
  if (!summary.slowest.empty()) {
    std::cout << "slowest inputs:";
    for (auto& [index, seconds] : summary.slowest) std::cout << " #" << index << " " << seconds << " s";
    std::cout << "\n";
  }
  if (ownWork) {
    // With an error code, a failed removal neither throws nor changes the exit status.
    std::error_code ec;
    std::filesystem::remove_all(options.workDir, ec);
  }
  return summary.failed == 0 ? 0 : 1;
}
