// Which kinds of level object the levels use: every kind of ObjType (the
// water pool "Water2D" and the container among them), found in the levels'
// records and in records nested inside them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "level/objects/ObjType.h"

namespace bt::solver {

struct KindUse {
  ObjType kind;
  /// Keys of the levels holding at least one object of the kind, in the order given.
  std::vector<std::string> levels;
};

/// Every kind, in value order, with the levels that use it. `documents` are
/// (key, document text) pairs; a document that does not read is an error
/// naming its level.
Result<std::vector<KindUse>> KindsInLevels(const std::vector<std::pair<std::string, std::string>>& documents);

/// The kinds no level uses.
std::vector<ObjType> MissingKinds(const std::vector<KindUse>& uses);

/// A plain name for a kind whose code name says little ("water pool" for
/// Water2D); empty where the code name says it.
std::string KindNote(ObjType kind);

}  // namespace bt::solver
