// The stage's calls into subsystems that build on it (the water emitter, the
// HUD, the game-scene controller, the hint window, analytics). Each subsystem
// sets its hook when it comes to life; a hook that is not set does nothing,
// so a stage runs headless, in tools and in tests with none of them present.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "level/StartType.h"
#include "level/TrackValue.h"

namespace bt {

class LevelData;
class Node;

struct LevelStageHooks {
  /// Attaches the water emitter to a play stage's "WaterParent", before any object exists.
  std::function<void(Node& waterParent)> attachEmitter;
  /// Resets the emitter's water count when a play stage is destroyed.
  std::function<void()> resetEmitterCount;
  /// Closes the hint window when it is open.
  std::function<void()> closeHintView;
  /// Makes the HUD's top bar non-interactive when the HUD is open.
  std::function<void()> lockHudTopBar;
  /// Hands a won level to the game-scene controller (schedules the result screen).
  std::function<void(LevelData& data)> gameSuccess;
  /// Asks the game-scene controller to restart a level (start type, ad location).
  std::function<void(LevelData& data, StartType type, std::string_view location)> showCBRestart;
  /// Reports one analytics event.
  std::function<void(std::string_view event, const std::vector<TrackValue>& values)> track;

  /// The process-wide hooks.
  static LevelStageHooks& Get();
};

}  // namespace bt
