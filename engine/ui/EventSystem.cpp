/*
 * Turns pointer and keyboard state into handler calls on nodes. PreUpdate drives it: layouts
 * first, then the pointer record, guards and raycast, then press, drag, release, hover and scroll,
 * and the selected node last. Raycast asks the UI, then the world picker, then the fallback
 * surface. A press stores its targets in the shared pointer record, where drag and release find
 * them; EndGesture drops them and sets swallowing_, which mutes the gesture until its release.
 * Targets are weak references, read again after handler calls because a handler may destroy nodes.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace bt::ui {

namespace {
template <class T>
T* EnabledOn(const Node* n) {
  for (auto& c : n->Components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->Enabled() && !t->IsDestroyPending()) return t;
  return nullptr;
}

// A node counts as its own ancestor, and a null n gives false.
bool IsAncestorOrSelf(const Node* a, const Node* n) {
  for (; n; n = n->Parent())
    if (n == a) return true;
  return false;
}
}  // namespace

EventSystem& EventSystem::Get() {
  Input::Get();  // pointer state must be read before this system runs
  return *Engine::Get().GetOrAddSystem<EventSystem>();
}

// Unlike Get, this creates nothing: it returns null when there is no engine or the system has not
// been added.
EventSystem* EventSystem::Current() {
  Engine* e = Engine::Current();
  return e ? e->GetSystem<EventSystem>() : nullptr;
}

// ---------------------------------------------------------------------------
// Raycasts

Node* EventSystem::RaycastTree(Node* n, Vec2 world, bool isRoot) {
  if (!n->ActiveInHierarchy() || n->IsDestroyPending()) return nullptr;
  if (!isRoot)
    if (Canvas* c = EnabledOn<Canvas>(n); c && c->overrideSorting) return nullptr;  // raycast on its own
  if (auto* g = EnabledOn<CanvasGroup>(n); g && !g->blocksRaycasts) return nullptr;
  auto* rt = n->GetComponent<RectTransform>();
  Vec2 local{};
  bool haveLocal = false;
  // The inverse transform is worked out at most once per node, and only if a mask or a graphic
  // asks for it.
  auto localPoint = [&]() {
    if (!haveLocal) local = n->InverseTransformPoint(world), haveLocal = true;
    return local;
  };
  // 1. A clip mask hides everything below it outside its rect.
  if (rt && (EnabledOn<RectMask2D>(n) || EnabledOn<Mask>(n)) && !rt->LaidOutRect().Contains(localPoint()))
    return nullptr;
  // 2. Children are drawn over their parent: they are hit first, last child first.
  for (size_t i = n->ChildCount(); i-- > 0;)
    if (Node* hit = RaycastTree(n->GetChild(i), world, false)) return hit;
  // 3. The node's own graphics (the fallback surface is never hit this way).
  if (n == fallback_.Get()) return nullptr;
  for (auto& comp : n->Components()) {
    auto* g = dynamic_cast<Graphic*>(comp.get());
    if (!g || !g->raycastTarget || !g->Enabled() || g->IsDestroyPending()) continue;
    if (g->HitsLocalPoint(localPoint())) return n;
  }
  return nullptr;
}

Node* EventSystem::RaycastUI(Vec2 screen, Camera** camera) {
  Canvas::SortedForEvents(canvases_);
  // The canvases come topmost first, so the first hit is the one the user sees in front. The
  // camera is written only on a hit.
  for (Canvas* c : canvases_) {
    Camera* cam = c->EventCamera();
    if (Node* hit = RaycastTree(c->node(), RectTransform::ScreenToWorld(screen, cam), true)) {
      if (camera) *camera = cam;
      return hit;
    }
  }
  return nullptr;
}

PointerHit EventSystem::Raycast(Vec2 screen) {
  PointerHit hit;
  if (Node* n = RaycastUI(screen, &hit.camera)) {
    hit.node = n;
    hit.kind = HitKind::UI;
    return hit;
  }
  hit.camera = nullptr;
  if (picker_) {
    // A level object only catches the pointer when something on it listens.
    Node* n = picker_(screen);
    if (n && n->ActiveInHierarchy() && !n->IsDestroyPending() &&
        ExecuteEvents::GetEventHandler<IEventSystemHandler>(n)) {
      hit.node = n;
      hit.camera = Camera::main();
      hit.kind = HitKind::World;
      return hit;
    }
  }
  // Last resort. If the fallback is gone or inactive too, the node stays null and callers treat
  // the pointer as over nothing.
  if (Node* f = fallback_.Get(); f && f->ActiveInHierarchy() && !f->IsDestroyPending()) {
    hit.node = f;
    Canvas* c = f->GetComponentInParent<Canvas>();
    hit.camera = c ? c->EventCamera() : nullptr;
    hit.kind = HitKind::Fallback;
  }
  return hit;
}

// ---------------------------------------------------------------------------
// Selection

void EventSystem::SetSelectedGameObject(Node* node) {
  // selecting_ stops re-entry: a handler that tries to change the selection from OnDeselect or
  // OnSelect is ignored.
  if (selecting_ || node == selected_.Get()) return;
  selecting_ = true;
  BaseEventData e;
  Node* old = selected_.Get();
  // Stored before the old node hears OnDeselect, so a handler that reads the selection already
  // sees the new one.
  selected_ = node;
  if (old) {
    e.selectedObject = old;
    ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(e); });
  }
  // Read back from the weak reference, since an OnDeselect handler may have destroyed the new
  // node.
  if (Node* now = selected_.Get()) {
    e.selectedObject = now;
    ExecuteEvents::Execute<ISelectHandler>(now, [&](ISelectHandler& h) { h.OnSelect(e); });
  }
  selecting_ = false;
}

void EventSystem::ProcessSelected() {
  Node* sel = selected_.Get();
  if (!sel) return;
  if (!sel->ActiveInHierarchy() || sel->IsDestroyPending()) {
    SetSelectedGameObject(nullptr);
    return;
  }
  BaseEventData e;
  e.selectedObject = sel;
  ExecuteEvents::Execute<IUpdateSelectedHandler>(sel, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(e); });
  // A handler that used the event keeps Return, Escape and the arrows to itself. The selection is
  // fetched again because the handler may have changed or cleared it.
  if (e.used || !sendNavigationEvents || !(sel = selected_.Get())) return;
  if (Input::GetKeyDown(Key::Return))
    ExecuteEvents::Execute<ISubmitHandler>(sel, [&](ISubmitHandler& h) { h.OnSubmit(e); });
  else if (Input::GetKeyDown(Key::Escape))
    ExecuteEvents::Execute<ICancelHandler>(sel, [&](ICancelHandler& h) { h.OnCancel(e); });
  else {
    // One key acts per frame, in a fixed order: Return, Escape, then left, right, up, down.
    // Pressing Left and Up together moves left.
    AxisEventData a;
    a.selectedObject = sel;
    if (Input::GetKeyDown(Key::Left)) a.moveDir = MoveDirection::Left, a.moveVector = {-1, 0};
    else if (Input::GetKeyDown(Key::Right)) a.moveDir = MoveDirection::Right, a.moveVector = {1, 0};
    else if (Input::GetKeyDown(Key::Up)) a.moveDir = MoveDirection::Up, a.moveVector = {0, 1};
    else if (Input::GetKeyDown(Key::Down)) a.moveDir = MoveDirection::Down, a.moveVector = {0, -1};
    if (a.moveDir != MoveDirection::None)
      ExecuteEvents::Execute<IMoveHandler>(sel, [&](IMoveHandler& h) { h.OnMove(a); });
  }
}

// ---------------------------------------------------------------------------
// The pointer

void EventSystem::PreUpdate() {
  // The raycasts below test laid-out rects, so the layout has to be current first.
  Canvas::UpdateAllLayouts();
  Input* in = Engine::Get().GetSystem<Input>();
  if (!in) return;
  PointerEventData& p = pointer_;
  Vec2 pos = in->PointerPosition();
  // Must come before position is overwritten: going from (100, 100) to (103, 104) gives a delta of
  // (3, 4).
  p.delta = pos - p.position;
  p.position = pos;
  p.used = false;
  p.scrollDelta = in->ScrollDelta();
  bool pressed = in->PointerPressedThisFrame(), released = in->PointerReleasedThisFrame();
  // Until the pointer has pressed, moved or scrolled once, no raycast, hover or press is
  // processed. The flag then stays set.
  if (pressed || released || in->PointerDown() || p.IsPointerMoving() || p.scrollDelta != 0) pointerSeen_ = true;

  // Guards are aged before the press is checked, so one that runs out in this frame no longer
  // blocks it.
  UpdateGuards(Time::unscaledDeltaTime());
  if (pointerSeen_) {
    lastHit_ = Raycast(pos);
    p.pointerCurrentRaycast = lastHit_.node;
    // A press on a spot an overlay's control has just left reaches nothing;
    // a gesture whose control went away under the finger ends with it.
    if (pressed && IsGuarded(in->PointerPressPosition())) swallowing_ = true;
    // Not asked on the press frame, when ProcessPress has not yet stored the new target.
    if (!pressed && !swallowing_ && in->PointerDown() && PressTargetGone()) EndGesture();
    if (swallowing_) {
      // The release that ends a swallowed gesture is itself eaten; the next press is handled
      // normally again.
      if (released) swallowing_ = false;
    } else {
      // A quick flick can press and move on in one frame: the press belongs
      // to what was under the finger when it went down, and the move after
      // it is a drag from there, never a press on what it ended over.
      if (pressed)
        ProcessPress(in->PointerPressPosition() == pos ? lastHit_ : Raycast(in->PointerPressPosition()),
                     in->PointerPressPosition());
      // The last stretch of a drag may come with its release.
      if (in->PointerDown() || released) ProcessDrag();
      // Comes after the drag step, so a last move beyond the threshold still cancels the click.
      if (released) ProcessRelease(lastHit_);
    }
    // Hover is updated even while a gesture is swallowed.
    HandleEnterExit(lastHit_.node, lastHit_.camera);
    if (p.scrollDelta != 0 && lastHit_.node)
      ExecuteEvents::ExecuteHierarchy<IScrollHandler>(lastHit_.node, [&](IScrollHandler& h) { h.OnScroll(p); });
  }
  // Runs after the pointer work, so a node selected by this frame's press already gets this
  // frame's keys.
  ProcessSelected();
}

void EventSystem::ProcessPress(const PointerHit& hit, Vec2 at) {
  PointerEventData& p = pointer_;
  p.eligibleForClick = true;
  p.delta = p.position - at;  // what the finger moved on since it went down
  p.dragging = false;
  p.useDragThreshold = true;
  p.pressPosition = at;
  p.pressEventCamera = hit.camera;
  Node* go = hit.node;

  // Pressing anything that would not take the selection clears it (ends text editing).
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(go) != selected_.Get()) SetSelectedGameObject(nullptr);

  Node* pressedNode = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(go, [&](IPointerDownHandler& h) {
    h.OnPointerDown(p);
  });
  // When nothing takes the pointer-down, the click handler becomes the pressed node, so
  // ProcessRelease has something to compare with.
  if (!pressedNode) pressedNode = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);
  float now = Time::unscaledTime();
  // With a window of 0.3 s, presses on one node at 1.0 and 1.2 count 1 and 2, and one at 1.6
  // starts again at 1.
  if (pressedNode && pressedNode == lastPress_.Get() && now - p.clickTime < doubleClickTime) ++p.clickCount;
  else p.clickCount = 1;
  p.clickTime = now;
  lastPress_ = pressedNode;
  p.pointerPress = pressedNode;
  p.rawPointerPress = go;
  pressTarget_ = pressedNode ? pressedNode : go;
  // A destroyed node and no node at all both read as null from a weak reference. This flag tells
  // them apart for PressTargetGone.
  hadPressTarget_ = pressTarget_.Get() != nullptr;
  // Looked up apart from the press target, so a press can belong to a control and the drag to a
  // container around it.
  p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(go);
  if (Node* d = p.pointerDrag.Get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(d, [&](IInitializePotentialDragHandler& h) {
      h.OnInitializePotentialDrag(p);
    });
}

void EventSystem::ProcessDrag() {
  PointerEventData& p = pointer_;
  // Squares are compared to avoid a root. With a threshold of 10, a move of (6, 8) gives 100 >=
  // 100 and already counts as beyond.
  bool beyond = (p.position - p.pressPosition).SqrLength() >= pixelDragThreshold * pixelDragThreshold;
  // Moving beyond the threshold makes it a drag, never a tap.
  if (beyond) p.eligibleForClick = false;
  Node* drag = p.pointerDrag.Get();
  if (!drag) return;
  if (!p.dragging && (beyond || !p.useDragThreshold)) {
    // OnBeginDrag runs while dragging is still false; the flag is set once it returns.
    ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
    p.dragging = true;
  }
  if (!p.dragging) return;
  // The drag target takes the pointer: the pressed item lets go and will not click.
  if (Node* press = p.pointerPress.Get(); press && press != p.pointerDrag.Get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
  }
  // The target is read again because the calls above may have replaced or destroyed it. A pointer
  // at rest sends no OnDrag.
  if (Node* d = p.pointerDrag.Get(); d && p.IsPointerMoving())
    ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::ProcessRelease(const PointerHit& hit) {
  PointerEventData& p = pointer_;
  if (Node* press = p.pointerPress.Get())
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
  // A click needs the release to resolve to the same handler as the press, so sliding off to
  // another control before letting go clicks neither.
  Node* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.node);
  // Read only now, because OnPointerUp may have destroyed the pressed node.
  Node* press = p.pointerPress.Get();
  if (press && press == clickHandler && p.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
  else if (p.pointerDrag.Get() && p.dragging && hit.node)
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit.node, [&](IDropHandler& h) { h.OnDrop(p); });
  p.eligibleForClick = false;
  p.pointerPress = nullptr;
  p.rawPointerPress = nullptr;
  hadPressTarget_ = false;
  // The end of the drag comes after the drop, and dragging and pointerDrag are cleared only
  // afterwards, so both handlers still see the drag in the record.
  if (Node* d = p.pointerDrag.Get(); d && p.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
  p.dragging = false;
  p.pointerDrag = nullptr;
}

void EventSystem::HandleEnterExit(Node* target, Camera* camera) {
  PointerEventData& p = pointer_;
  p.enterEventCamera = camera;
  Node* old = p.pointerEnter.Get();
  if (old == target) return;
  // Nodes both under the old and the new target stay entered.
  Node* common = nullptr;
  // Finds the nearest shared ancestor. Going from A/B/C to A/D, it is A: C and B get the exit, D
  // gets the enter and A hears nothing. With a null target nothing is shared and the whole old
  // chain exits.
  for (Node* a = old; a && !common; a = a->Parent())
    if (IsAncestorOrSelf(a, target)) common = a;
  for (Node* n = old; n && n != common; n = n->Parent())
    ExecuteEvents::Execute<IPointerExitHandler>(n, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
  p.pointerEnter = target;
  for (Node* n = target; n && n != common; n = n->Parent())
    ExecuteEvents::Execute<IPointerEnterHandler>(n, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

// ---------------------------------------------------------------------------
// Spots an overlay's control has just left

void EventSystem::GuardSpot(Node* control) {
  if (!control) return;
  auto* rt = control->GetComponent<RectTransform>();
  if (!rt) return;
  // The screen rect is copied now, so the guard outlives the control. Call this while the control
  // still has its laid-out rect.
  Rect r = rt->ScreenRect();
  if (r.width <= 0 || r.height <= 0) return;
  guards_.push_back({r, revealGuard, 0});
  // The finger already on it lets go of nothing: the gesture ends here.
  PointerEventData& p = pointer_;
  Node* press = p.pointerPress.Get();
  Node* drag = p.pointerDrag.Get();
  // The control counts as held when it, or anything below it, has the press or the drag.
  bool held = (press && IsAncestorOrSelf(control, press)) || (drag && IsAncestorOrSelf(control, drag));
  Input* in = Engine::Get().GetSystem<Input>();
  // Requires the pointer to be down, because EndGesture waits for a release; without one it would
  // swallow the next press instead.
  if (held && in && in->PointerDown()) EndGesture();
}

bool EventSystem::PressTargetGone() const {
  if (!hadPressTarget_) return false;
  Node* n = pressTarget_.Get();
  return !n || n->IsDestroyPending() || !n->ActiveInHierarchy();
}

// Drops the targets silently: no up, click, drop or end-drag call is sent.
void EventSystem::EndGesture() {
  PointerEventData& p = pointer_;
  p.eligibleForClick = false;
  p.pointerPress = nullptr;
  p.rawPointerPress = nullptr;
  p.pointerDrag = nullptr;
  p.dragging = false;
  hadPressTarget_ = false;
  swallowing_ = true;
}

bool EventSystem::Tappable(Node* n) const {
  return n && (ExecuteEvents::GetEventHandler<IPointerClickHandler>(n) ||
               ExecuteEvents::GetEventHandler<IPointerDownHandler>(n));
}

void EventSystem::UpdateGuards(float realDelta) {
  if (guards_.empty()) return;
  for (Guard& g : guards_) {
    // Two clocks run: age grows with each update, left shrinks only while the centre of the spot
    // reaches something tappable. If left starts at 0.3 s and nothing tappable shows for 0.5 s,
    // the guard ends after about 0.8 s.
    g.age += realDelta;
    // The time runs only while the spot shows something a tap would reach.
    if (Tappable(Raycast({g.screen.x + g.screen.width * 0.5f, g.screen.y + g.screen.height * 0.5f}).node))
      g.left -= realDelta;
  }
  // The age limit frees a spot that never shows anything tappable.
  std::erase_if(guards_, [this](const Guard& g) { return g.left <= 0 || g.age >= revealGuardMaxAge; });
}

bool EventSystem::IsGuarded(Vec2 screen) const {
  for (const Guard& g : guards_)
    if (g.screen.Contains(screen)) return true;
  return false;
}

void EventSystem::SetPressAndDragTarget(PointerEventData& p, Node* target) {
  Node* drag = p.pointerDrag.Get();
  // The old target hears OnEndDrag only if its drag had begun. dragging keeps its value, so a
  // running drag goes on with the new target without another OnBeginDrag.
  if (drag && drag != target && p.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
  p.pointerPress = target;
  p.rawPointerPress = target;
  p.pointerDrag = target;
  // Moved along as well, so a quick second press on the new target can count as a double click.
  lastPress_ = target;
}

}  // namespace bt::ui
