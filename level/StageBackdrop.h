// The scenery behind a level: each chapter names a template (its row's
// `background`) that is drawn on the sorting layer "Background" behind every
// object. It has no colliders and no bodies, so it never changes how a level
// plays; it goes with the stage.
#pragma once

#include <string>

namespace bt {

class LevelData;
class Node;

class StageBackdrop {
 public:
  /// Name of the node the scenery is built as, under the stage root.
  static constexpr const char* kNodeName = "Backdrop";

  /// The template behind the level's chapter, "" when the chapter has none.
  static std::string TemplateOf(const LevelData& data);
  /// Builds the scenery of data's chapter under stageRoot; a missing or broken
  /// template is logged and the level plays on the plain sky. Returns the node or null.
  static Node* Attach(Node& stageRoot, const LevelData& data);
};

}  // namespace bt
