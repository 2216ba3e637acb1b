/*
 * Reports which object kinds a set of level documents uses. KindsInLevels starts from a list of
 * all kinds, parses each document, gathers its kinds through the recursive CollectKinds and adds
 * the level's key to the matching entries. MissingKinds then picks the entries left without a key,
 * and KindNote supplies display text separately.
 */
#include "tools/solver/ObjectKinds.h"

#include <set>

#include "format/LevelDocument.h"

namespace bt::solver {

namespace {

// Every "type" naming a kind, in the record and the records nested in it
// (the document's nesting is bounded when it is read).
void CollectKinds(const Json& value, std::set<ObjType>& kinds) {
  if (value.is_object()) {
    // A missing or non-string "type", or a name ParseObjType does not know, adds nothing, but the
    // members below are still walked.
    if (auto t = value.find("type"); t != value.end() && t->is_string())
      if (auto kind = ParseObjType(t->get<std::string>())) kinds.insert(*kind);
    for (const auto& [name, member] : value.items()) CollectKinds(member, kinds);
  } else if (value.is_array()) {
    for (const Json& element : value) CollectKinds(element, kinds);
  }
}

}  // namespace

Result<std::vector<KindUse>> KindsInLevels(const std::vector<std::pair<std::string, std::string>>& documents) {
  size_t count = 0;
  const ObjType* all = AllObjTypes(count);
  std::vector<KindUse> uses;
  // Seeding every kind with no levels is what lets MissingKinds see unused ones.
  for (size_t i = 0; i < count; ++i) uses.push_back({all[i], {}});
  for (const auto& [key, text] : documents) {
    auto doc = LevelDocument::Read(text);
    if (!doc) return Result<std::vector<KindUse>>::Fail("level " + key + ": " + doc.error());
    // A fresh set per document: three water pools in one level add its key once.
    std::set<ObjType> kinds;
    for (const Json& record : doc->root) CollectKinds(record, kinds);
    for (KindUse& use : uses)
      if (kinds.count(use.kind)) use.levels.push_back(key);
  }
  return uses;
}

std::vector<ObjType> MissingKinds(const std::vector<KindUse>& uses) {
  std::vector<ObjType> missing;
  for (const KindUse& use : uses)
    if (use.levels.empty()) missing.push_back(use.kind);
  return missing;
}

std::string KindNote(ObjType kind) {
  switch (kind) {
    case ObjType::Primitives: return "plain blocks, walls, balls";
    case ObjType::Water2D: return "water pool";
    case ObjType::Container: return "container";
    case ObjType::Block: return "turning bar";
    case ObjType::TriggerObj: return "trigger object";
    case ObjType::MoveCube: return "moving block";
    case ObjType::PoleCaster: return "catapult";
    case ObjType::Serration: return "saw";
    case ObjType::InteractObj: return "breakable object";
    case ObjType::HintObj: return "hint object";
    default: return "";
  }
}

}  // namespace bt::solver
