// Start-up registration of the mechanisms subsystem's component types that
// templates may name. Call once, after RegisterLevelComponents()
// (docs/mechanisms.md). Each kind's class reaches the factory by the
// BRIMTIDE_KIND line in its own file.
#pragma once

namespace bt {

void RegisterMechanismComponents();

}  // namespace bt
