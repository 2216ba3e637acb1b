/*
 * Holds the single hook table, built on first use and shared process-wide.
 */
#include "level/LevelStageHooks.h"

namespace bt {

LevelStageHooks& LevelStageHooks::Get() {
  static LevelStageHooks hooks;
  return hooks;
}

}  // namespace bt
