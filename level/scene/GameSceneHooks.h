// The windows the game-scene controller opens and closes. They live in the
// screen and HUD libraries, which build on this one, so each window's module
// (or the game's start-up) sets its hook; a hook left unset has a fallback
// in GameScene that keeps the game playable (docs/play.md).
#pragma once

#include <functional>

#include "level/scene/StartType.h"

namespace bt {

class LevelData;

struct GameSceneHooks {
  /// The home window (first frame).
  std::function<void()> openHomeView;
  /// The HUD window over a level.
  std::function<void(LevelData& data, StartType type)> openLevelUIView;
  std::function<void()> closeLevelUIView;
  /// After a win: three stars, or the offer to earn the missing ones.
  std::function<void(LevelData& data)> openResultView;
  std::function<void(LevelData& data)> openThreeStarView;

  /// The process-wide hooks.
  static GameSceneHooks& Get();
};

}  // namespace bt
