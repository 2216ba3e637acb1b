// The controller of the editor scene: a PBase that fits the main camera every
// frame, builds the empty editing stage and opens the main window. Started
// only by `brimtide --editor`; the game never loads it (docs/editor.md).
#pragma once

#include <string>

#include "scene/PBase.h"

namespace bt {

class EditorUIWindow;

class EditorScene : public PBase {
 public:
  /// The scene's name with the engine.
  static constexpr const char* kSceneName = "EditorScene";
  /// Store key of the level folder.
  static constexpr const char* kLevelPathKey = "levelFilePath";
  /// Extra camera half-height while editing, world units, beyond the one unit
  /// the widened play area reaches past the screen.
  static constexpr float kEditMargin = 0.6f;

  /// The running controller; null outside the editor scene.
  static inline EditorScene* Inst = nullptr;
  /// The main window opened at start.
  EditorUIWindow* editorUi = nullptr;
  /// The default level folder: "levels" in the player's data folder
  /// (Store::DataDir(): BRIMTIDE_DATA_DIR, else $XDG_DATA_HOME/brimtide, else
  /// ~/.local/share/brimtide), never the source checkout.
  std::string DeafultLevelPath;
  /// The folder named on the command line (`brimtide --editor --levels DIR`);
  /// empty when none was. Set before the scene loads; it wins over the store.
  static inline std::string commandLineFolder;
  /// While true (editing) the camera shows the whole widened play area; false
  /// in play and while a thumbnail is taken, so those look like the game.
  bool showWidenedArea = true;

  /// The level folder the editor works in: the command line's folder, else the
  /// stored "levelFilePath" text, else DeafultLevelPath.
  std::string levelFilePath() const;
  /// Stores the folder and works in it from now on (also over a command-line folder).
  void SetLevelFilePath(const std::string& path);

  /// The default level folder (as DeafultLevelPath is set).
  static std::string DefaultLevelFolder();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Fits the main camera as the game does, then widens it while editing.
  void FitCamera();
};

/// Registers the scene "EditorScene": a main camera and the controller.
void RegisterEditorScene();

}  // namespace bt
