/*
 * Swaps the backdrop node when a level key leads to a different template, and carries the shown
 * state over to the new node.
 */
#include "editor/EditorScenery.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "level/StageBackdrop.h"

namespace bt {

void EditorScenery::ShowFor(const std::string& key) {
  key_ = key;
  std::string path = StageBackdrop::TemplateOf(key);
  // A named template whose node has died is built again; the plain sky needs no node.
  if (path == template_ && (path.empty() || node_)) return;
  if (Node* old = node_.Get()) {
    old->SetActive(false);  // gone from this frame on, though destroyed at its end
    Engine::Destroy(old);
  }
  node_.Reset();
  template_ = path;
  node_ = StageBackdrop::Build(path, nullptr, key);
  if (Node* n = node_.Get()) n->SetActive(shown_);
}

void EditorScenery::SetShown(bool shown) {
  shown_ = shown;
  if (Node* n = node_.Get()) n->SetActive(shown);
}

}  // namespace bt
