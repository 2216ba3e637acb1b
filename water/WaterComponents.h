// Start-up registration of the water subsystem. Call both once, after
// RegisterLevelComponents() (docs/play.md):
//   RegisterWaterComponents();  // "DynamicParticle", "RealTimeParticle", "DuckAnimator" for templates
//   RegisterWaterSeams();       // the stage's emitter seams (Duck's and Bathtub's classes: BRIMTIDE_KIND)
#pragma once

namespace bt {

void RegisterWaterComponents();
void RegisterWaterSeams();

}  // namespace bt
