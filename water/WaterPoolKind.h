// Start-up registration of the water pool: the "Water2D" component type that
// the pool's templates carry, and its kind with the factory. Call once, after
// RegisterLevelComponents() (docs/water-pool.md).
#pragma once

namespace bt {

void RegisterWaterPoolKind();

}  // namespace bt
