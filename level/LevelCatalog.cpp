/*
 * Keeps one process-wide catalog pointer without owning it, null until something registers.
 */
#include "level/LevelCatalog.h"

namespace bt {

namespace {
LevelCatalog* gCatalog = nullptr;
}

LevelCatalog* LevelCatalog::Current() { return gCatalog; }
void LevelCatalog::Register(LevelCatalog* catalog) { gCatalog = catalog; }

}  // namespace bt
