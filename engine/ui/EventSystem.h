// The pointer-event system: once per frame, after Input, it finds what the
// pointer is over and sends press, release, click, drag, enter/exit, scroll
// and selection notifications to it, the way a touch screen player expects:
//
//   what is under the pointer: the topmost UI graphic with raycastTarget
//   (canvas groups that do not block raycasts and clip masks let it pass),
//   else a level object from the world picker that handles pointer events,
//   else the registered full-screen fallback surface.
//
//   click: press and release on the same object without moving beyond the
//   drag threshold; a drag goes to the first drag handler above the pressed
//   object (a scroll view), which then takes the pointer from the pressed item.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventData.h"

namespace bt {
class Camera;
class Node;
}  // namespace bt

namespace bt::ui {

class Canvas;

enum class HitKind { None, UI, World, Fallback };

struct PointerHit {
  Node* node = nullptr;
  /// The camera that shows what was hit; null for overlay canvases.
  Camera* camera = nullptr;
  HitKind kind = HitKind::None;
};

class EventSystem : public EngineSystem {
 public:
  /// After Input (-100), before everything that reads the frame's events.
  int Order() const override { return -90; }
  void PreUpdate() override;

  /// The running engine's event system (created, with Input, on first use).
  static EventSystem& Get();
  static EventSystem* Current();

  /// Finds a level object under a screen point (the game wires the physics point query here).
  using WorldPicker = std::function<Node*(Vec2 screen)>;
  void SetWorldPicker(WorldPicker picker) { picker_ = std::move(picker); }
  /// The full-screen surface that gets the pointer when nothing else is under it
  /// (while it is active). Its own graphics are not raycast.
  void SetFallbackTarget(Node* node) { fallback_ = node; }
  Node* FallbackTarget() const { return fallback_.Get(); }

  /// Pixels the pointer must travel from the press before it is a drag, not a tap.
  float pixelDragThreshold = 10;
  /// Seconds between two presses that make a double click.
  float doubleClickTime = 0.3f;
  /// Sends Return, Escape and arrow keys to the selected object as submit, cancel, move.
  bool sendNavigationEvents = true;

  /// What lies under a screen point, by the rules above.
  PointerHit Raycast(Vec2 screen);
  /// The topmost UI graphic's node under a screen point (null when none).
  Node* RaycastUI(Vec2 screen, Camera** camera = nullptr);
  /// True when the pointer is over a UI graphic now.
  bool IsPointerOverGameObject() const { return lastHit_.kind == HitKind::UI; }

  Node* currentSelectedGameObject() const { return selected_.Get(); }
  /// Selects a node: the old one gets OnDeselect, the new one OnSelect.
  void SetSelectedGameObject(Node* node);

  /// The pointer's event data (the game has one pointer).
  PointerEventData& Pointer() { return pointer_; }
  /// Mid-gesture hand-over: the current drag target gets OnEndDrag, and
  /// `target` becomes the press and drag target, so the rest of the gesture
  /// (drags, release) goes to it.
  void SetPressAndDragTarget(PointerEventData& data, Node* target);

  /// A control of an overlay is going away (a dialog closed by its button,
  /// an ad that ended): a finger on its way to it must not land on whatever
  /// shows in its place. A gesture held on it now ends with it (no click,
  /// no drag, nothing at the release), and for the next `revealGuard` real
  /// seconds during which something that takes taps lies at its spot, a
  /// press inside its rectangle on screen reaches nothing at all. While the
  /// spot stays covered by something that takes no taps (the black
  /// curtain) the time does not run, for at most `revealGuardMaxAge`.
  void GuardSpot(Node* control);
  /// Real seconds a revealed spot ignores presses.
  float revealGuard = 0.4f;
  /// Real seconds after which a guard lapses however long it was covered.
  float revealGuardMaxAge = 5;
  /// True while some spot is guarded (for tests and tools).
  bool HasGuardedSpots() const { return !guards_.empty(); }
  /// True when a press at this screen point would be ignored now.
  bool IsGuarded(Vec2 screen) const;

 private:
  void ProcessPress(const PointerHit& hit, Vec2 at);
  void ProcessDrag();
  void ProcessRelease(const PointerHit& hit);
  void HandleEnterExit(Node* target, Camera* camera);
  void ProcessSelected();
  Node* RaycastTree(Node* node, Vec2 world, bool isRoot);

  struct Guard {
    Rect screen;
    float left = 0;  // real seconds of exposure still to run
    float age = 0;
  };
  void UpdateGuards(float realDelta);
  /// The control the finger went down on has gone (closed, hidden, destroyed).
  bool PressTargetGone() const;
  /// The rest of the current gesture reaches nothing.
  void EndGesture();
  bool Tappable(Node* n) const;

  std::vector<Guard> guards_;
  bool swallowing_ = false;  // the current gesture reaches nothing
  WeakRef<Node> pressTarget_;
  bool hadPressTarget_ = false;
  PointerEventData pointer_;
  WorldPicker picker_;
  WeakRef<Node> fallback_;
  WeakRef<Node> selected_;
  WeakRef<Node> lastPress_;
  PointerHit lastHit_;
  std::vector<Canvas*> canvases_;  // reused every frame
  bool pointerSeen_ = false;
  bool selecting_ = false;
};

}  // namespace bt::ui
