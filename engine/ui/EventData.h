// What the pointer-event system hands to handlers. One PointerEventData
// lives for the whole pointer: it remembers where the press began, which
// object took the press and the drag, and whether the pointer has moved far
// enough to count as a drag.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace bt {
class Camera;
class Node;
}  // namespace bt

namespace bt::ui {

class EventSystem;

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  /// Marks the event as handled: the system sends it no further.
  void Use() { used = true; }
  bool used = false;
  /// The node the event is about (the selected object for keyboard events).
  WeakRef<Node> selectedObject;
};

enum class InputButton { Left, Right, Middle };

class PointerEventData : public BaseEventData {
 public:
  /// Current position, screen pixels (bottom-left origin).
  Vec2 position{};
  /// Movement since the last frame, pixels.
  Vec2 delta{};
  /// Where the press began.
  Vec2 pressPosition{};
  /// Moved beyond the drag threshold while pressed, with a drag target.
  bool dragging = false;
  /// Refusing this in OnInitializePotentialDrag starts the drag at once.
  bool useDragThreshold = true;
  /// Still a click candidate: pressed and not dragged beyond the threshold.
  bool eligibleForClick = false;
  /// The object that took the press (receives up and click).
  WeakRef<Node> pointerPress;
  /// The object hit when the press began, before looking for a handler.
  WeakRef<Node> rawPointerPress;
  /// The object that takes the drag.
  WeakRef<Node> pointerDrag;
  /// The object the pointer is over (enter/exit).
  WeakRef<Node> pointerEnter;
  /// What the pointer is over this frame (UI, a level object, or the fallback surface).
  WeakRef<Node> pointerCurrentRaycast;
  /// Camera of what took the press; null for overlay canvases.
  WeakRef<Camera> pressEventCamera;
  /// Camera of what the pointer is over now.
  WeakRef<Camera> enterEventCamera;
  InputButton button = InputButton::Left;
  /// 1 for a single click, 2 for a double click (within 0.3 s) …
  int clickCount = 0;
  /// Unscaled time of the last press, seconds.
  float clickTime = 0;
  /// Wheel movement this frame.
  float scrollDelta = 0;

  bool IsPointerMoving() const { return delta.SqrLength() > 0; }
};

enum class MoveDirection { Left, Up, Right, Down, None };

class AxisEventData : public BaseEventData {
 public:
  MoveDirection moveDir = MoveDirection::None;
  Vec2 moveVector{};
};

}  // namespace bt::ui
