// How a kind's class reaches the factory. The kind's own .cpp says once, at
// namespace scope (global or bt):
//   BRIMTIDE_KIND(Bumper)                      // class bt::Bumper for ObjType::Bumper
//   BRIMTIDE_KIND(Portal, Portal::LinkPair)    // a kind made in pairs, with its pair step
// which defines bt::kinds::Register_Bumper(). RegisterGameKinds() (app/game)
// calls that function for every row of BRIMTIDE_OBJ_TYPES, so a row whose
// kind has no BRIMTIDE_KIND line fails the game's link on the undefined
// bt::kinds::Register_<kind>(), and a BRIMTIDE_KIND for a name that is not a
// row fails to compile. The class shares the kind's name by construction.
//
// A test that wants only some kinds registered (the rest keep their records
// as stand-ins) calls their functions by name: kinds::Register_Duck().
#pragma once

#include "level/factory/EntitiesFactory.h"
#include "level/objects/ObjType.h"

namespace bt::kinds {

#define BRIMTIDE_KIND_DECLARATION(name, value) void Register_##name();
BRIMTIDE_OBJ_TYPES(BRIMTIDE_KIND_DECLARATION)
#undef BRIMTIDE_KIND_DECLARATION

}  // namespace bt::kinds

#define BRIMTIDE_KIND(T, ...)                                                                  \
  void bt::kinds::Register_##T() {                                                             \
    ::bt::EntitiesFactory::RegisterKind<::bt::T>(::bt::ObjType::T __VA_OPT__(, ) __VA_ARGS__); \
  }
