// Controls a whole subtree at once: its alpha multiplies every graphic
// below, `interactable` false makes every control below refuse input, and
// `blocksRaycasts` false lets the pointer pass through the subtree.
#pragma once

#include "engine/core/Component.h"

namespace bt {
class Node;
}

namespace bt::ui {

class CanvasGroup : public Component {
 public:
  /// 0..1, multiplies the alpha of every graphic below.
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Groups above this one are not consulted.
  bool ignoreParentGroups = false;

  /// Whether the groups from `node` upwards let controls take input.
  static bool AllowsInteraction(const Node* node);
  /// Whether the groups from `node` upwards let raycasts hit it.
  static bool AllowsRaycasts(const Node* node);
};

}  // namespace bt::ui
