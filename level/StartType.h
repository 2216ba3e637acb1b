// How a level was started. The game-scene controller starts levels with it,
// the stage asks for a restart with it after a loss, and the HUD reports it
// in the "levelStart" event (as its number); so it sits with the stage,
// below all three.
#pragma once

#include <cstdint>

namespace bt {

enum class StartType : int32_t {
  Home = 1,
  LevelList = 2,
  LevelAutoRestart = 3,
  Restart = 4,
  LevelNext = 5,
  SuccessRestart = 6,
  HintRestart = 7,
};

}  // namespace bt
