// The editor's main window: the object palette with live previews, the file
// panel (load, save with thumbnail, export, level browser), the play/edit
// toggle, the menu button and the water counter. It attaches the editing
// triple (press, drag, click) to every edited object (docs/editor.md).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/EditorHistory.h"
#include "editor/EditorScenery.h"
#include "engine/core/Math.h"
#include "level/StageThumbnail.h"
#include "windows/BaseView.h"

namespace bt {

class Image;
class Node;
class Primitives;
class UGUIEvent;
namespace ui {
class Button;
class Canvas;
class InputField;
class PointerEventData;
class RawImage;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;
}  // namespace ui

class EditorUIWindow : public BaseView {
 public:
  /// Resource path of this window's template.
  static constexpr const char* kTemplate = "UI/Prefab/EditorUIWindow";
  /// Distance toward the level, pixels, past which a palette drag pulls an
  /// object out (upward from the bottom strip, leftward from a side column).
  static constexpr float kDragOutDistance = 64;
  /// Seconds from the save's play stage to its thumbnail, and from there back to editing.
  static constexpr float kThumbnailDelay = 0.1f;
  /// Size of a thumbnail, pixels.
  static constexpr int kThumbnailSize = StageThumbnail::kSize;

  // Nodes, looked up when the window is created.
  Node* scrollTrans = nullptr;
  Node* scrollContent = nullptr;
  Node* imageTrans = nullptr;
  Node* openMenu = nullptr;
  ui::Toggle* editorOrPlay = nullptr;
  Node* levelLoadUI = nullptr;
  ui::InputField* levelNumIn = nullptr;
  ui::Button* LevelLoadBtn = nullptr;
  ui::Button* LevelSaveBtn = nullptr;
  ui::Button* LevelSaveAllBtn = nullptr;
  ui::Button* levelListBtn = nullptr;
  ui::InputField* levelListStartIn = nullptr;
  ui::InputField* levelListEndIn = nullptr;
  ui::InputField* saveAllIn = nullptr;
  ui::Text* waterCountLabel = nullptr;
  ui::Text* hintText = nullptr;
  /// Scale applied to the drag-out distance.
  float mPixel2ngui = 1;
  /// Grab offset of the object being dragged, in its parent's space.
  Vec2 mTouchOffset{0, 0};

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  void PlayOrEdit(bool on);
  void LoadBtnClick();
  /// Replaces the editing stage by the document's objects; the reason when
  /// the document did not load whole (the stage is then left as it was), else empty.
  std::string LoadWorld(const std::string& json);
  void SaveBtnClick();
  void SaveAllBtnClick();
  /// Writes a thumbnail into the thumbnail folder; false (logged) on failure.
  bool SaveTex(const std::string& key, const Image& image);
  void LevelListBtnClick();
  void CreateAllEntities();
  void MenuDrag(ui::PointerEventData& e, UGUIEvent* sender);
  void OnTemplateDrag(ui::PointerEventData& e, UGUIEvent* sender);
  void OnPointDown(ui::PointerEventData& e, UGUIEvent* sender);
  void OnPuzzleDrag(ui::PointerEventData& e, UGUIEvent* sender);
  void OnPointerClick(ui::PointerEventData& e, UGUIEvent* sender);

  /// Gives an edited object its relay with the three editing listeners.
  void AttachEditing(Primitives* obj);
  /// The menu button's click: palette and file panel back, frame closed.
  void ShowMenu();

  // --- authoring comforts --------------------------------------------------------
  /// Records the editing stage's document for undo when it changed.
  void Commit();
  void Undo();
  void Redo();
  const EditorHistory& History() const { return history_; }
  /// True when the editing stage differs from what was last loaded or saved.
  bool HasUnsavedChanges();
  /// True while the editor plays the level (toggle on or a save in progress).
  bool IsPlaying() const { return playing_; }
  /// True from a save until its thumbnail is written and editing is back.
  bool IsSaving() const { return saving_; }
  /// The chapter scenery behind the editing view (that of the level last loaded or saved).
  const EditorScenery& Scenery() const { return scenery_; }

 private:
  std::string Restore(const std::string& document);
  /// False (after a warning) when unsaved edits would be lost; a second try confirms.
  bool ConfirmDiscard(const std::string& what);
  void CaptureThumbnail(const std::string& key);
  void Tint(bool on);
  /// Lays the window out again when its size changed (EditorLayout).
  void FitToWindow();

  ui::ScrollRect* palette_ = nullptr;
  /// Own-sorting canvases on the menu button and the toggle, on while a frame is open.
  std::vector<ui::Canvas*> raised_;
  EditorHistory history_;
  EditorScenery scenery_;
  std::string savedDocument_;
  std::string discardConfirmed_;
  bool playing_ = false;
  bool saving_ = false;
  Vec2 laidOutFor_{0, 0};
};

}  // namespace bt
