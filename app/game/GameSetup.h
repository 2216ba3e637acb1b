// One place that knows every module's registration, so the game, the tools and
// the tests that load shipped templates see the same component types and kinds.
#pragma once

namespace bt {

/// Every component type a template may name, engine and game alike. Safe to call again.
void RegisterGameComponents();
/// Every level object kind's class with the factory, and the seams the stage plays the
/// kinds through (after RegisterGameComponents).
void RegisterGameKinds();

}  // namespace bt
