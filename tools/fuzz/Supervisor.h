// Runs inputs in child processes so that a crash, an abort or a hang of one
// input is caught, named and written down, and the run goes on with the next
// input. Children run a batch of inputs each (fork costs little next to an
// input) and report the index of each input before running it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/fuzz/Corpus.h"
#include "tools/fuzz/Targets.h"

namespace bt::fuzz {

struct RunOptions {
  Target target = Target::Document;
  uint64_t seed = 1;
  uint64_t first = 0;      ///< index of the first input
  uint64_t inputs = 1000;  ///< how many inputs from first
  uint64_t batch = 250;    ///< inputs per child process
  /// An input that makes no progress for this long is a hang. Only a safety
  /// net for code that loops without end: every input's work is bounded, and
  /// a normal input takes well under a second.
  int hangSeconds = 60;
  /// Address space per child (0: unlimited; ignored under AddressSanitizer).
  long memoryMb = 4096;
  /// Where findings are written ("" : only reported).
  std::filesystem::path findingsDir;
  bool minimise = true;
  /// Stop after this many distinct failures.
  int maxFindings = 50;
  /// Stop after this many failing inputs, known failures included (0: never).
  uint64_t stopAfter = 0;
  /// Scratch folder for the children (their store, pack files).
  std::filesystem::path workDir;
  bool fork = true;
};

struct Finding {
  std::string signature;
  std::string input;
  uint64_t index = 0;
  std::string source;  ///< the replayed file it came from, or empty for a run's input
  std::string file;    ///< written to, or empty
};

struct RunSummary {
  uint64_t ran = 0;
  /// Inputs that failed, findings known before this run included.
  uint64_t failed = 0;
  /// The distinct failures new to this run (minimised when asked).
  std::vector<Finding> findings;
  /// How many inputs failed each way.
  std::map<std::string, uint64_t> counts;
  /// The slowest inputs seen (index, seconds), for information only.
  std::vector<std::pair<uint64_t, double>> slowest;
};

RunSummary RunInputs(const RunOptions& options, const Corpus& corpus);

/// Runs the given inputs (files) one per child and reports each outcome.
RunSummary ReplayFiles(const RunOptions& options, const std::vector<std::string>& files);

}  // namespace bt::fuzz
