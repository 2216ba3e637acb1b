// Where a breakable object reaches the window manager. The window manager
// owns the pointer-event relay (UGUIEvent) that objects listen to; it sets
// this hook when it comes to life. Until then the hook is empty and a
// breakable object takes taps through its own ObjClickReceiver instead, so a
// level plays the same with or without the window manager present.
#pragma once

#include <functional>

namespace bt {

class Component;
class Node;
namespace ui {
class PointerEventData;
}

struct InteractObjHooks {
  /// Called with a tap's pointer data and the relay that saw it.
  using ClickHandler = std::function<void(ui::PointerEventData& eventData, Component* sender)>;

  /// Attaches the window manager's pointer-event relay to a breakable
  /// object's node and routes its click to the handler. Empty = no window
  /// manager: the object uses ObjClickReceiver.
  std::function<void(Node& node, ClickHandler onClick)> attachPointerRelay;

  /// The process-wide hooks.
  static InteractObjHooks& Get();
};

}  // namespace bt
