// Sending a notification to a node: to every active, enabled component of
// it that implements the handler interface (Execute), or to the first node
// from it upwards that has one (ExecuteHierarchy).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/ui/EventHandlers.h"

namespace bt::ui {

class ExecuteEvents {
 public:
  /// The handler components of one node, in component order, each still alive.
  template <class H, class F>
  static bool Execute(Node* node, F&& fn) {
    if (!node || !node->ActiveInHierarchy() || node->IsDestroyPending()) return false;
    bool any = false;
    auto& comps = node->Components();
    // Handlers may add components; index, and re-check the size each time.
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      auto* h = dynamic_cast<H*>(c);
      if (!h || !c->IsActiveAndEnabled() || c->IsDestroyPending() || !h->WantsEvent(typeid(H))) continue;
      WeakRef<Node> guard(node);
      fn(*h);
      any = true;
      if (!guard) break;  // the handler destroyed the node
    }
    return any;
  }

  /// Whether the node has an active handler of this kind.
  template <class H>
  static bool CanHandle(const Node* node) {
    if (!node || !node->ActiveInHierarchy()) return false;
    for (auto& c : node->Components())
      if (auto* h = dynamic_cast<H*>(c.get()); h && c->IsActiveAndEnabled() && !c->IsDestroyPending() &&
                                               h->WantsEvent(typeid(H)))
        return true;
    return false;
  }

  /// The first node from `node` upwards that can handle H, or null.
  template <class H>
  static Node* GetEventHandler(Node* node) {
    for (Node* n = node; n; n = n->Parent())
      if (CanHandle<H>(n)) return n;
    return nullptr;
  }

  /// Sends to the first handler from `node` upwards; returns the node that took it.
  template <class H, class F>
  static Node* ExecuteHierarchy(Node* node, F&& fn) {
    Node* target = GetEventHandler<H>(node);
    if (target) Execute<H>(target, fn);
    return target;
  }
};

}  // namespace bt::ui
