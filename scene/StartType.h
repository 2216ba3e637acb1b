// How a level was started; passed to the HUD window, which reports it. The
// HUD names it LevelUIView::StartType; it lives here because the game-scene
// controller, below the HUD, starts levels with it.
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
