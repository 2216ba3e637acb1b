// The seeds a run mutates: files and folders named on the command line,
// sorted by name so the order is the same on every machine, plus a few
// built-in small inputs per target.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "tools/fuzz/Mutator.h"
#include "tools/fuzz/Targets.h"

namespace bt::fuzz {

struct Corpus {
  std::vector<std::string> seeds;
  /// Level documents for mutating the documents inside packs.
  std::vector<std::string> documents;
  MutationLimits limits;
};

/// Every regular file of each path (a folder gives its files by name; only
/// ".json" files for documents, ".bytes" for packs), then the built-ins.
Result<Corpus> LoadCorpus(Target target, const std::vector<std::string>& paths);

/// Input `index` of a run: the seeds themselves first, unchanged, then
/// mutations of seeds, each a function of (seed, index) alone.
std::string MakeInput(Target target, const Corpus& corpus, uint64_t seed, uint64_t index);

}  // namespace bt::fuzz
