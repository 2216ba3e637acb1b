// The kinds of level object. A record's "type" is a kind's name; the factory
// picks the object template and class from the kind (EntitiesFactory).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bt {

enum class ObjType : int32_t {
  Primitives = 0,
  Duck = 1,
  Bathtub = 2,
  Rope = 3,
  Water2D = 4,
  Container = 5,
  Teeterboard = 6,
  Portal = 7,
  Block = 8,
  Fan = 9,
  MoveCube = 10,
  Conveyor = 11,
  TriggerObj = 12,
  // These classes write records of their own, so they need kinds for those
  // records to load; they all take the generic path.
  Spring = 13,
  Balloon = 14,
  PoleCaster = 15,
  Serration = 16,
  InteractObj = 17,
  HintObj = 100,
};

/// The kind's name ("Duck"); a value without a name gives its decimal text.
std::string ObjTypeName(ObjType kind);

/// The kind of an exact, case-sensitive name; no value for anything else
/// (decimal text included: only names name kinds).
std::optional<ObjType> ParseObjType(std::string_view name);

/// Every named kind, in value order.
const ObjType* AllObjTypes(size_t& count);

}  // namespace bt
