// The windows the game-scene controller opens and closes. They live in the
// screen and HUD libraries, which build on this one, so each window's module
// (or the game's start-up) sets its hook; a hook left unset has a fallback
// in GameScene that keeps the game playable (docs/play.md).
#pragma once

#include <functional>

#include "level/StartType.h"

namespace bt {

class LevelData;

struct GameSceneHooks {
  /// The home window (first frame).
  std::function<void()> openHomeView;
  /// The HUD window over a level.
  std::function<void(LevelData& data, StartType type)> openLevelUIView;
  std::function<void()> closeLevelUIView;
  /// The moment of a win, before the result's delay: records the grade, so
  /// that a game killed while the result or the three-star offer is up (or
  /// before it opened) keeps the win. Unset, the result window records it.
  std::function<void(LevelData& data)> levelWon;
  /// After a win: three stars, or the offer to earn the missing ones.
  std::function<void(LevelData& data)> openResultView;
  std::function<void(LevelData& data)> openThreeStarView;
  /// Something the player must hear of at start-up (the profile cannot be
  /// saved): run once, just after the first screen opened, so it shows above
  /// it; cleared as it runs.
  std::function<void()> startupNotice;

  /// The process-wide hooks.
  static GameSceneHooks& Get();
};

}  // namespace bt
