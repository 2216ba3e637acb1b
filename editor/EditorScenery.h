// The chapter scenery behind the editing view: the level in hand is drawn
// over the same scenery the player will see behind it (StageBackdrop, baked
// once like in play). It is a scene root of its own, outside the editing
// stage, so it is never picked, selected, written into the document or
// exported, and undo and redo (which rebuild the stage) leave it alone.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace bt {

class Node;

class EditorScenery {
 public:
  /// Shows the scenery of the chapter that holds level `key`
  /// (StageBackdrop::ChapterOf); a key no chapter holds shows the plain sky,
  /// as play would. The same scenery is kept, not built again.
  void ShowFor(const std::string& key);
  /// Hides it (while the level is played, its play stage draws its own) or shows it again.
  void SetShown(bool shown);
  /// The key the scenery was chosen for ("" until a level is loaded or saved).
  const std::string& Key() const { return key_; }
  /// The template shown, "" for the plain sky.
  const std::string& Template() const { return template_; }
  /// The scenery's node, null for the plain sky.
  Node* node() const { return node_.Get(); }

 private:
  std::string key_;
  std::string template_;
  WeakRef<Node> node_;
  bool shown_ = true;
};

}  // namespace bt
