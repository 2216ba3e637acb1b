// The controller of the game scene: fits the camera, catches level objects
// that fall out of the world, opens the home window on the first frame,
// restarts levels behind the black transition and turns a won level into
// the right result window two seconds later. One per run (GameScene::scene).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "level/StartType.h"
#include "scene/PBase.h"

namespace bt {

class LevelData;
class Node;

/// What the scene's first frame shows.
enum class FirstScreen {
  /// The home window (Seams::Get().screens.openHomeView); without one, as LastLevel.
  Home,
  /// The level the player started last, with its HUD (brimtide --play).
  LastLevel,
  /// Nothing: the caller builds a level itself after the first frame (a level run, the solver).
  Nothing,
};

class GameScene : public PBase {
 public:
  /// The controller, or null.
  static GameScene* scene;
  /// Seconds of game time from a win to its result window.
  static constexpr float kResultDelay = 2;
  /// How far below the view's bottom edge the out-of-world catcher lies.
  static constexpr float kCatcherDrop = 5;
  /// What a lost level shows over the curtain while it starts over, and the
  /// clip ("Audio/fail") it plays as the curtain starts to fall.
  static constexpr const char* kFailCue = "再试一次";
  static constexpr const char* kFailClip = "fail";

  /// What the first frame shows (RegisterGameScene sets it).
  FirstScreen firstScreen = FirstScreen::Home;
  /// Key of the level just restarted through the hint flow; "" otherwise.
  std::string latelyHintLevel;

  /// The stage's and the HUD's restart request: restarts at once (the ad location is unused).
  void ShowCBRestart(LevelData& data, StartType startType, std::string_view loaction);
  /// Tears the play stage down and builds a new one for data behind the black
  /// transition; nothing when no play stage exists.
  void RestartGame(LevelData& data, StartType startType);
  /// Schedules the result window of a won level.
  void GameSuccess(LevelData& data);
  /// Builds the out-of-world catcher "DestroyOutScreen", or moves the one
  /// built before to 5 units below the view's current bottom edge.
  void OutScreenDestroy();
  /// Fits the camera to the screen as it is now (MainCameraAdjust: size and
  /// corners) and puts the catcher under the new view. Runs when the scene
  /// starts, on the first frame after the screen changes size (a resized or
  /// rotated window) and before every level is built.
  void FitToScreen();
  /// Builds a play stage for data and opens the HUD over it (no transition).
  void PlayLevel(LevelData& data, StartType startType);
  /// Plays the level the player started last ("LatelyLevelName"), else the
  /// first of the catalog; false (logged) when there is no level at all.
  bool PlayLatelyLevel(StartType startType);
  /// The window manager's black transition; the scene's own curtain when the UI root cannot be built.
  void ShowBlack(std::function<void()> call, std::function<void()> startCall = {},
                 std::function<void()> transEndCall = {}, const std::string& cue = {});

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OpenFirstWindow();
  void ShowResult(LevelData& data);

  bool firstFrameDone_ = false;
  /// The screen size the camera was last fitted to, pixels.
  int fittedWidth_ = 0, fittedHeight_ = 0;
};

/// Registers the scene "GameScene" with the running engine: a main camera
/// and the controller, whose first frame shows first.
void RegisterGameScene(FirstScreen first = FirstScreen::Home);

}  // namespace bt
