// Seeded mutations of level documents (text) and level packs (bytes). Every
// mutation is a pure function of its input and the generator, so a run is
// the same on every machine; none makes an input longer than kMaxInputSize.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/fuzz/Rng.h"

namespace bt::fuzz {

/// Inputs stay below this many bytes: enough for a thousand duplicated
/// records or nesting 20,000 deep, small enough to keep each input cheap.
inline constexpr size_t kMaxInputSize = 160 * 1024;

struct MutationLimits {
  /// Most copies one duplication makes of a record. A few dozen crowd a
  /// level; hundreds of overlapping bodies are slow in the physics whatever
  /// the level code does, so a longer run may raise this to probe the
  /// bounds on object counts.
  int maxCopies = 30;
};

/// One to a few text mutations of a level document: byte flips, inserts and
/// deletes, numbers swapped for extremes, strings for kind and variant names,
/// nesting, duplicated records and keys, removed keys, truncation, splices
/// from another seed.
std::string MutateDocument(const std::string& input, const std::vector<std::string>& seeds, Rng& rng,
                           const MutationLimits& limits = {});

/// One to a few mutations of a level pack: its count set to an extreme, a
/// pair's length varint damaged, pairs duplicated, dropped or emptied, a
/// pair's document mutated as a document, raw byte flips, truncation.
std::string MutatePack(const std::string& input, const std::vector<std::string>& seeds,
                       const std::vector<std::string>& documentSeeds, Rng& rng, const MutationLimits& limits = {});

/// A pack's bytes as the game writes them: int32 count, then key and
/// document strings (varint length + bytes). The driver's own encoder, so
/// seeds and mutations do not lean on the writer under test.
std::string EncodePack(int count, const std::vector<std::pair<std::string, std::string>>& pairs);

/// The pairs of a pack as far as they can be read (for structure-aware
/// mutations); count is the first field, or 0 for fewer than 4 bytes.
struct PackShape {
  int count = 0;
  std::vector<std::pair<std::string, std::string>> pairs;
  bool complete = false;  ///< every byte belonged to a pair
};
PackShape DecodePack(const std::string& bytes);

/// Index of the bracket closing the one at `open` (strings skipped), or npos.
size_t MatchingClose(const std::string& text, size_t open);

}  // namespace bt::fuzz
