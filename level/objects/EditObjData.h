// Authoring data on an object template: how the editor may size the object
// and the size it starts with (docs/level-objects.md, "EditObjData").
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

enum class SizeTransform : int32_t { Asymmetrical = 0, Symmetrical = 1 };

/// Which of the editor's handles an object offers (flags).
enum class TransformConstraints : int32_t { None = 0, Rotate = 1, ScaleY = 2, ScaleX = 4 };

class EditObjData : public Component {
 public:
  /// When false, an object the editor makes from the palette or by a variant
  /// change takes DefaultScale instead of the size of the object it replaces.
  bool InheritScale = false;
  /// Placement size at creation (applied by the object base's set-up).
  Vec3 DefaultScale{1, 1, 1};
  /// Symmetrical: a horizontal resize sets the height equal to the new width.
  SizeTransform sizeTransform = SizeTransform::Asymmetrical;
  /// TransformConstraints flags.
  int32_t transformConstraints = 0;
  /// Free variant data read by some kinds ("Double" makes a spring double).
  std::string ObjData;

  bool Allows(TransformConstraints c) const { return (transformConstraints & static_cast<int32_t>(c)) != 0; }
  /// The authoring rule: a symmetrical object offers the height handle alone.
  void EnforceAuthoringRule();
};

}  // namespace bt
