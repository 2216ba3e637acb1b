// The game's start and stop as the binary makes them, shared with the tests
// that play a level through a real window: every component set templates may
// name, the object kinds, the profile store and the level catalog, then the
// start-up object's scene, which brings the game scene up.
#pragma once

#include <string>

namespace bt {

struct GameStartOptions {
  /// The level editor's scene instead of the game.
  bool editor = false;
  /// The editor's level folder (--levels DIR), empty = the usual choice.
  std::string levels;
  /// Straight into the last level played, no home window.
  bool play = false;
  /// The home window's developer panel.
  bool dev = false;
  /// Keep the development log printing.
  bool verbose = false;
  /// A level named on the command line is played (LevelRun): the first
  /// frame opens no window; the run builds the level itself.
  bool levelRun = false;
  /// Play on a fresh profile of the run's own (a private folder, removed by
  /// StopGame) instead of the player's: every setting at its default, as the
  /// solver plays. The sound switches decide which random numbers the sounds
  /// draw, so a script, a replay or a recording plays the same for anyone;
  /// and the player's progress is neither read nor changed by it.
  bool freshProfile = false;
};

/// Starts the game in the running engine; no frame is played.
void StartGame(const GameStartOptions& options);
/// Saves and closes what StartGame opened (the profile, the analytics queue).
void StopGame();

}  // namespace bt
