// A text label placed in a level: shows the interface text of its key and
// stays upright whatever the object's rotation. Its label's local position
// travels in the record as "point" ("x|y"), so an author can move the text
// away from the object's origin.
#pragma once

#include <string>

#include "level/objects/Primitives.h"

namespace bt {

class TextMesh;

class HintObj : public Primitives {
 public:
  /// Key of the label's text in the interface-text table.
  std::string hintStrKey = "hint";
  /// The label node, child "Text"; its local position is saved as "point".
  Node* textTrans = nullptr;
  /// Shows the text (on "Text"); null when the template has none.
  TextMesh* textMesh = nullptr;

  /// The base set-up, then the label and its text component.
  void Awake() override;
  /// Its text key and a handle on the text.
  const PropertySheet& EditableProperties() const override;
  /// "hintStrKey" (required), "point" (optional "x|y"), then the common keys.
  Result<bool> Deserialization(const bt::Json& record) override;
  /// The common keys, then "hintStrKey" and "point".
  std::string Serialize() override;
  /// The base placement, then the label upright.
  void SetTransform() override;
  /// The base freeze, then a box collider so the editor can pick the label.
  void Sleep() override;

  /// The label's text from hintStrKey (current language), then upright.
  void ShowString();

  /// Parses "x|y" into a position; fails on fewer than two parts or parts
  /// that are not numbers.
  static Result<Vec2> ParsePoint(const std::string& text);

 private:
  void KeepLabelUpright();
};

}  // namespace bt
