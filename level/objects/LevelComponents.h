// Registers the level's template component types ("EditObjData"); call once
// at start, after the engine's own Register...Components()
// (docs/level-objects.md).
#pragma once

namespace bt {

void RegisterLevelComponents();

}  // namespace bt
