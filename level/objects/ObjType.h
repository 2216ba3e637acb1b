// The kinds of level object. A record's "type" is a kind's name; the factory
// picks the object template and class from the kind (EntitiesFactory).
//
// BRIMTIDE_OBJ_TYPES is the one table of kinds: the enumeration, the names and
// the list of every kind are all made from it, so a kind is named once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// X(name, value): name is the kind's enumerator, its record "type" and its
// class name; value is what the kind is stored as. Keep it in value order.
// 13 to 17 are classes that write records of their own, so they need kinds
// for those records to load; they all take the generic path.
#define BRIMTIDE_OBJ_TYPES(X) \
  X(Primitives, 0)            \
  X(Duck, 1)                  \
  X(Bathtub, 2)               \
  X(Rope, 3)                  \
  X(Water2D, 4)               \
  X(Container, 5)             \
  X(Teeterboard, 6)           \
  X(Portal, 7)                \
  X(Block, 8)                 \
  X(Fan, 9)                   \
  X(MoveCube, 10)             \
  X(Conveyor, 11)             \
  X(TriggerObj, 12)           \
  X(Spring, 13)               \
  X(Balloon, 14)              \
  X(PoleCaster, 15)           \
  X(Serration, 16)            \
  X(InteractObj, 17)          \
  X(HintObj, 100)

namespace bt {

enum class ObjType : int32_t {
#define BRIMTIDE_OBJ_TYPE_ENUMERATOR(name, value) name = value,
  BRIMTIDE_OBJ_TYPES(BRIMTIDE_OBJ_TYPE_ENUMERATOR)
#undef BRIMTIDE_OBJ_TYPE_ENUMERATOR
};

/// The kind's name ("Duck"); a value without a name gives its decimal text.
std::string ObjTypeName(ObjType kind);

/// The kind of an exact, case-sensitive name; no value for anything else
/// (decimal text included: only names name kinds).
std::optional<ObjType> ParseObjType(std::string_view name);

/// Every named kind, in value order.
const ObjType* AllObjTypes(size_t& count);

}  // namespace bt
