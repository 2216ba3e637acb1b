/*
 * Converts kinds to names and back by linear search over a table generated from
 * BRIMTIDE_OBJ_TYPES, and exposes the bare kinds as a second table. A new row in that macro
 * reaches both without edits here.
 */
#include "level/objects/ObjType.h"

#include <iterator>

namespace bt {

namespace {

struct Named {
  ObjType kind;
  std::string_view name;
};

constexpr Named kNames[] = {
#define BRIMTIDE_OBJ_TYPE_NAMED(name, value) {ObjType::name, #name},
    BRIMTIDE_OBJ_TYPES(BRIMTIDE_OBJ_TYPE_NAMED)
#undef BRIMTIDE_OBJ_TYPE_NAMED
};

constexpr ObjType kAll[] = {
#define BRIMTIDE_OBJ_TYPE_KIND(name, value) ObjType::name,
    BRIMTIDE_OBJ_TYPES(BRIMTIDE_OBJ_TYPE_KIND)
#undef BRIMTIDE_OBJ_TYPE_KIND
};

constexpr bool InValueOrder() {
  // Comparing with >= rejects duplicates as well as misordering: 12 followed by 12 stops the
  // build.
  for (size_t i = 1; i < std::size(kAll); ++i)
    if (static_cast<int32_t>(kAll[i - 1]) >= static_cast<int32_t>(kAll[i])) return false;
  return true;
}
static_assert(InValueOrder(), "BRIMTIDE_OBJ_TYPES lists each value once, in value order");

}  // namespace

std::string ObjTypeName(ObjType kind) {
  for (const Named& n : kNames)
    if (n.kind == kind) return std::string(n.name);
  // Not reversible: 50 becomes "50", which ParseObjType rejects.
  return std::to_string(static_cast<int32_t>(kind));
}

std::optional<ObjType> ParseObjType(std::string_view name) {
  for (const Named& n : kNames)
    if (name == n.name) return n.kind;
  return std::nullopt;
}

const ObjType* AllObjTypes(size_t& count) {
  count = std::size(kAll);
  return kAll;
}

}  // namespace bt
