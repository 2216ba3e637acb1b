// Start-up registration of the mechanisms subsystem. Call both once, after
// RegisterLevelComponents() (docs/mechanisms.md):
//   RegisterMechanismComponents();  // component types templates may name
//   RegisterMechanismKinds();       // the classes the factory attaches per kind
#pragma once

namespace bt {

void RegisterMechanismComponents();
void RegisterMechanismKinds();

}  // namespace bt
