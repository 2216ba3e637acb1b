// Start-up registration of the water pool: the "Water2D" component type that
// the pool's templates carry (its kind's class comes with BRIMTIDE_KIND in
// Water2D.cpp). Call once, after RegisterLevelComponents() (docs/water-pool.md).
#pragma once

namespace bt {

void RegisterWaterPoolComponents();

}  // namespace bt
