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
  using Callback = std::function<void()>;

  /// The home window (first frame).
  std::function<void()> openHomeView;
  /// The quit window, and whether one is open (back key).
  std::function<void()> openQuitView;
  std::function<bool()> isQuitViewOpen;
  /// The HUD window over a level.
  std::function<void(LevelData& data, StartType type)> openLevelUIView;
  std::function<void()> closeLevelUIView;
  /// After a win: three stars, or the offer to earn the missing ones.
  std::function<void(LevelData& data)> openResultView;
  std::function<void(LevelData& data)> openThreeStarView;
  /// The window manager's black transition (call, startCall, transEndCall).
  std::function<void(Callback call, Callback startCall, Callback transEndCall)> showBlack;

  /// The process-wide hooks.
  static GameSceneHooks& Get();
};

}  // namespace bt
