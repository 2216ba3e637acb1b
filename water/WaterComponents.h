// Start-up registration of the water subsystem. Call both once, after
// RegisterLevelComponents() (docs/play.md):
//   RegisterWaterComponents();  // "DynamicParticle", "RealTimeParticle", "DuckAnimator" for templates
//   RegisterWaterKinds();       // Duck and Bathtub with the factory; the emitter with the stage
#pragma once

namespace bt {

void RegisterWaterComponents();
void RegisterWaterKinds();

}  // namespace bt
