#include "engine/ui/CanvasGroup.h"

#include "engine/core/Node.h"

namespace bt::ui {

namespace {
// Walks the groups from `node` up; `blocks` picks the flag that stops the walk.
template <class Pred>
bool Allows(const Node* node, Pred refuses) {
  for (const Node* n = node; n; n = n->Parent())
    for (auto& c : n->Components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || !g->Enabled() || g->IsDestroyPending()) continue;
      if (refuses(*g)) return false;
      if (g->ignoreParentGroups) return true;
    }
  return true;
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const Node* node) {
  return Allows(node, [](const CanvasGroup& g) { return !g.interactable; });
}

bool CanvasGroup::AllowsRaycasts(const Node* node) {
  return Allows(node, [](const CanvasGroup& g) { return !g.blocksRaycasts; });
}

}  // namespace bt::ui
