/*
 * Queues delayed actions on the running engine and sets layers through a node tree by recursion.
 */
#include "windows/DelayToDo.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace bt::StaticUtils {

uint64_t DelayToDo(Component* owner, float delayTime, std::function<void()> action, bool ignoreTimeScale) {
  // 0 is the result whenever nothing was queued.
  if (!action) return 0;
  Engine* engine = Engine::Current();
  if (!engine) {
    Log::Error("DelayToDo: no engine is running; the action is dropped");
    return 0;
  }
  return engine->Delays().Delay(owner, delayTime, std::move(action), ignoreTimeScale);
}

void SetChildLayer(Node* node, int layer) {
  if (!node) return;
  for (size_t i = 0; i < node->ChildCount(); ++i) {
    Node* child = node->GetChild(i);
    // The child is set before its own children, which gives the depth-first order; a leaf ends the
    // recursion.
    child->layer = layer;
    SetChildLayer(child, layer);
  }
}

void SetLayerIncludeChild(Node* node, int layer) {
  if (!node) return;
  node->layer = layer;
  SetChildLayer(node, layer);
}

}  // namespace bt::StaticUtils
