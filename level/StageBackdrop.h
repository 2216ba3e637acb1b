// The scenery behind a level: each chapter names a template (its row's
// `background`) that is drawn on the sorting layer "Background" behind every
// object. It has no colliders and no bodies, so it never changes how a level
// plays; it goes with the stage. Play and the editor find and build it through
// the same functions, so an author sees what the player will.
#pragma once

#include <string>

namespace bt {

struct ChapterTemplate;
class LevelData;
class Node;

class StageBackdrop {
 public:
  /// Name of the node the scenery is built as, under the stage root.
  static constexpr const char* kNodeName = "Backdrop";

  /// The chapter a level key belongs to: its level row's chapter, else the
  /// chapter whose range (startLevel … startLevel + num - 1) holds the key;
  /// null when no chapter holds it.
  static const ChapterTemplate* ChapterOf(const std::string& key);
  /// The template behind the level's chapter, "" when the chapter has none.
  static std::string TemplateOf(const LevelData& data);
  /// The template behind the key's chapter (ChapterOf), "" when none.
  static std::string TemplateOf(const std::string& key);
  /// Builds the scenery of data's chapter under stageRoot; a missing or broken
  /// template is logged and the level plays on the plain sky. Returns the node or null.
  static Node* Attach(Node& stageRoot, const LevelData& data);
  /// The same for a bare level key (the editor's level in hand).
  static Node* Attach(Node& stageRoot, const std::string& key);
  /// Builds the template `path` under parent (null: a scene root) as the
  /// scenery of level `key` (named in the log when it fails); null for "".
  static Node* Build(const std::string& path, Node* parent, const std::string& key);
};

}  // namespace bt
