/*
 * Turns pointer and keyboard input on the selection frame into changes of one target object, then
 * redraws the frame from that object. Awake finds the template's parts and wires their events, and
 * Init, which needs those parts, binds the target, drops the handles its constraints forbid and
 * fills the angle and variant controls. A press stores grab offsets that the following drag reads,
 * so the two handlers depend on each other. The target is a weak reference and can vanish while
 * the frame is open, so handlers test it before use. A variant change is a copy followed by a
 * delete.
 */
#include "editor/EditorTransformBorder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "editor/EditorLayout.h"
#include "editor/EditorScene.h"
#include "editor/EditorUIWindow.h"
#include "editor/EditorUi.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ParseNumber.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "format/LevelLimits.h"
#include "level/LevelStage.h"
#include "level/SceneSetting.h"
#include "level/factory/EntitiesFactory.h"
#include "level/objects/EditObjData.h"
#include "level/objects/Primitives.h"
#include "mechanisms/Portal.h"
#include "mechanisms/TriggerObj.h"
#include "mechanisms/hints/QuickHint.h"
#include "windows/UGUIEvent.h"
#include "windows/UiUtils.h"

namespace bt {

namespace {

// Gives back the relay already on the node before adding one, so repeated wiring shares one
// component, and a null node yields null.
UGUIEvent* RelayOf(Node* n) {
  if (!n) return nullptr;
  auto* relay = n->GetComponent<UGUIEvent>();
  return relay ? relay : n->AddComponent<UGUIEvent>();
}

// fmod keeps the sign of its input, so negative remainders are lifted by a full turn: 725 gives 5,
// and -30 gives 330.
float Normalised(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  return a < 0 ? a + 360 : a;
}

}  // namespace

void EditorTransformBorder::Awake() {
  rotateCollider = Utils::FindNode(node(), "RotateCollider");
  moveTrans = Utils::FindNode(node(), "MoveCollider");
  moveBorderImg = moveTrans ? moveTrans->GetComponent<ui::RectTransform>() : nullptr;
  LeftDragCollider = Utils::FindNode(moveTrans, "LeftDragcollider");
  RightDragCollider = Utils::FindNode(moveTrans, "RightDragcollider");
  UpDragCollider = Utils::FindNode(moveTrans, "UpDragcollider");
  DownDragCollider = Utils::FindNode(moveTrans, "DownDragcollider");
  deleteBtn = Find<ui::Button>(moveTrans, "Delete");
  otherTrans = Utils::FindNode(node(), "Other");
  porpItemTrans = Utils::FindNode(otherTrans, "item");
  propToggle = Find<ui::Toggle>(otherTrans, "Toggle");
  sureBtn = Find<ui::Button>(otherTrans, "Button");
  cubeMoveTrans = Utils::FindNode(node(), "MoveCube");
  xyTrans = Utils::FindNode(cubeMoveTrans, "ScrollView/Viewport/Content/itemXY");
  copyBtn = Find<ui::Button>(node(), "Common/CopyBtn");
  angle = Find<ui::InputField>(node(), "Common/Angle/InputField");
  changePrefabIn = Find<ui::InputField>(node(), "Common/ChangePrefab/InputField");
  dropdown = Find<ui::Dropdown>(node(), "Common/ChangePrefab/Dropdown");
  EditorUi::Wire(node());
  // Code further down uses these three without a null test, so a template that lacks one gets no
  // handlers at all.
  if (!moveTrans || !moveBorderImg || !rotateCollider) {
    Log::Error("EditorTransformBorder: the window template lacks its frame nodes");
    return;
  }

  if (auto* move = RelayOf(moveTrans)) {
    move->onPointerDown.Add([this](ui::PointerEventData& e, UGUIEvent*) { OnTouchMove(e); });
    move->onDrag.Add([this](ui::PointerEventData& e, UGUIEvent*) { OnMoveDrag(e); });
  }
  BindHandle(LeftDragCollider, &EditorTransformBorder::OnLeftDrag);
  BindHandle(RightDragCollider, &EditorTransformBorder::OnRightDrag);
  BindHandle(UpDragCollider, &EditorTransformBorder::OnUpDrag);
  BindHandle(DownDragCollider, &EditorTransformBorder::OnDownDrag);
  if (auto* bg = RelayOf(rotateCollider)) {
    bg->onPointerDown.Add([this](ui::PointerEventData& e, UGUIEvent*) { StartRotate(e); });
    bg->onDrag.Add([this](ui::PointerEventData& e, UGUIEvent*) { OnRotate(e); });
    bg->onPointerClick.Add([this](ui::PointerEventData& e, UGUIEvent*) { BackGroundClick(e); });
  }
  if (deleteBtn) deleteBtn->onClick.Add([this] { OnDeleClick(); });
  if (copyBtn) copyBtn->onClick.Add([this] { CopyObj(); });
  if (Node* common = Utils::FindNode(node(), "Common")) {
    // The panel's anchored position goes straight to the pointer with no grab offset, so the panel
    // jumps there when the drag begins. The lambda takes its node from the relay and captures
    // nothing.
    RelayOf(common)->onDrag.Add([](ui::PointerEventData& e, UGUIEvent* s) {
      auto* rt = s->node()->GetComponent<ui::RectTransform>();
      if (rt && rt->Parent()) rt->anchoredPosition = EditorUi::ScreenToLocal(rt->Parent(), e.position);
    });
  }
}

// Pairs the shared press handler with the handle's own drag handler. Stretch reads the uiOffset
// that the press stores, so a drag bound without the press would measure from a stale grab point.
void EditorTransformBorder::BindHandle(Node* handle,
                                       void (EditorTransformBorder::*drag)(ui::PointerEventData&, UGUIEvent*)) {
  UGUIEvent* relay = RelayOf(handle);
  if (!relay) return;
  relay->onPointerDown.Add([this](ui::PointerEventData& e, UGUIEvent* s) { OnTouchStart(e, s); });
  relay->onDrag.Add([this, drag](ui::PointerEventData& e, UGUIEvent* s) { (this->*drag)(e, s); });
}

void EditorTransformBorder::Init(const ViewArgs& args) {
  Primitives* const* given = args.Get<Primitives*>(0);
  if (!given || !*given || !moveTrans) {
    Log::Error("EditorTransformBorder: opened without a target");
    Close();
    return;
  }
  target = *given;
  FitToWindow();
  InitBorder();
  auto* edit = target->node()->GetComponent<EditObjData>();
  // An object without EditObjData counts as unconstrained, because flags of 0 leave the handles
  // and rotation as Awake wired them.
  InitTransformConstraintsBorder(edit ? edit->transformConstraints : 0);
  SetOtherProperty(target.Get());
  // The property area is as tall as its rows.
  if (otherTrans && stackY_ > 0)
    if (auto* rt = otherTrans->GetComponent<ui::RectTransform>()) rt->sizeDelta.y = stackY_ + 10;
  // Placed again now the panel's size and the target are known.
  laidOutFor_ = {0, 0};
  // Clearing laidOutFor_ just before makes the window's unchanged size count as new; otherwise
  // this second call would place nothing.
  FitToWindow();

  ShowAngle();
  if (angle)
    angle->onEndEdit.Add([this](const std::string& text) {
      // The handler outlives Init, so the target is tested again when the text arrives.
      if (text.empty() || !target) return;
      std::optional<float> typed = ParseNumber<float>(text);
      // Not a number, or an angle no level holds: the angle stays.
      if (!typed || !limits::kRotation.Holds(*typed)) return;
      const float r = *typed;
      // The number is stored as typed, without going through Normalised. The target's stored
      // rotation, its node and the frame are set together so that they agree.
      target->SetOriginalRotation({0, 0, r});
      target->node()->SetLocalEulerAngles({0, 0, r});
      moveTrans->SetLocalEulerAngles({0, 0, r});
    });

  if (dropdown) {
    auto entries = SceneSetting::inst().FindTypeDataListbyType(target->KindName());
    if (!entries.empty()) {
      std::vector<std::string> names;
      for (auto& e : entries) names.push_back(e.EditorShowName);
      dropdown->AddOptions(names);
      if (!target->prefabType.empty()) {
        // Option 0 stands for no variant, so entry i sits at option i + 1: a match at i = 2 shows
        // option 3. A variant missing from the list shows option 0.
        int shown = 0;
        for (size_t i = 0; i < entries.size(); ++i)
          if (entries[i].ObjType == target->prefabType) {
            shown = static_cast<int>(i) + 1;
            break;
          }
        // Set without notification and before the handler below is added, so opening the frame
        // does not rebuild the object.
        dropdown->SetValueWithoutNotify(shown);
      }
      // The entries are captured by copy because the local list ends with Init while the handler
      // lives on.
      dropdown->onValueChanged.Add([this, entries](int option) {
        std::string variant = option <= 0 ? "" : entries[static_cast<size_t>(option - 1)].ObjType;
        if (option > static_cast<int>(entries.size())) return;
        ChangeVariant(variant);
        Log::Info("换类型" + variant);
      });
    }
  }
}

void EditorTransformBorder::ShowAngle() {
  if (!angle || !target) return;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", Normalised(target->node()->LocalEulerAngles().z));
  angle->SetTextWithoutNotify(text);
}

// --- placement of the frame ------------------------------------------------------------------

void EditorTransformBorder::InitBorder() {
  // Position, angle and size are worked out afresh from the target, so this can run after any
  // change without errors adding up.
  if (!target || !moveBorderImg) return;
  Node* t = target->node();
  moveBorderImg->anchoredPosition = EditorUi::WorldToParentLocal(moveBorderImg, t->Position());
  // Turning the frame with the object keeps the frame's local axes in line with the object's
  // sides, which Stretch relies on when it measures in the frame's space.
  moveTrans->SetLocalEulerAngles({0, 0, t->LocalEulerAngles().z});
  float k = EditorUi::CanvasUnitsPerWorldUnit(moveBorderImg);
  Vec3 s = target->OriginalScale();
  // With 50 canvas units per world unit, a 2 by 1 object and the default margin of 100 give a 200
  // by 150 frame.
  moveBorderImg->sizeDelta = {s.x * k + addVec3.x, s.y * k + addVec3.y};
  moveBorderImg->ForceUpdate();
}

// The flags combine as bits. This only takes controls away and nothing here restores them, and it
// must follow Awake, whose handlers it clears.
void EditorTransformBorder::InitTransformConstraintsBorder(int flags) {
  if (flags == 0) return;
  if (flags & static_cast<int>(TransformConstraints::ScaleX)) {
    if (LeftDragCollider) LeftDragCollider->SetActive(false);
    if (RightDragCollider) RightDragCollider->SetActive(false);
  }
  if (flags & static_cast<int>(TransformConstraints::ScaleY)) {
    if (UpDragCollider) UpDragCollider->SetActive(false);
    if (DownDragCollider) DownDragCollider->SetActive(false);
  }
  if (flags & static_cast<int>(TransformConstraints::Rotate)) {
    // Press and drag are cleared but the click handler stays, so a tap on the background still
    // closes the frame.
    if (auto* bg = rotateCollider->GetComponent<UGUIEvent>()) {
      bg->onPointerDown.Clear();
      bg->onDrag.Clear();
    }
    if (Node* row = Utils::FindNode(node(), "Common/Angle")) row->SetActive(false);
  }
}

Vec2 EditorTransformBorder::PointerInParent(const ui::RectTransform* rect, Vec2 screen) const {
  // Without a parent there is no space to convert into, and the screen point is returned as it
  // came.
  return rect && rect->Parent() ? EditorUi::ScreenToLocal(rect->Parent(), screen) : screen;
}

// --- moving ------------------------------------------------------------------------------------------

void EditorTransformBorder::OnTouchMove(ui::PointerEventData& e) {
  if (!target) return;
  // Two offsets are kept because the frame moves in canvas space and the object in its own
  // parent's space.
  uiOffset = moveBorderImg->anchoredPosition - PointerInParent(moveBorderImg, e.position);
  Vec3 p = Utils::ScreenToLocalPos(e.position, target->node()->Parent());
  Vec3 local = target->node()->LocalPosition();
  offset = {local.x - p.x, local.y - p.y};
}

void EditorTransformBorder::OnMoveDrag(ui::PointerEventData& e) {
  if (!target) return;
  Vec3 p = Utils::ScreenToLocalPos(e.position, target->node()->Parent());
  // The offset keeps the grabbed spot under the finger: an object at x = 3 pressed at x = 2.5
  // stores 0.5, and a finger at x = 4 then puts it at 4.5.
  target->SetOriginalPos({p.x + offset.x, p.y + offset.y, 0});
  moveBorderImg->anchoredPosition = PointerInParent(moveBorderImg, e.position) + uiOffset;
}

// --- stretching ------------------------------------------------------------------------------------

void EditorTransformBorder::OnTouchStart(ui::PointerEventData& e, UGUIEvent* handle) {
  if (!handle) return;
  Vec3 h = handle->node()->LocalPosition();
  // Measured inside the move area, the same space Stretch uses, unlike the move offset, which is
  // taken in the move area's parent.
  Vec2 p = EditorUi::ScreenToLocal(moveBorderImg, e.position);
  uiOffset = {h.x - p.x, h.y - p.y};
}

// The handle follows the finger along one axis of the move area (`sign`
// says which way grows); the gap between them, in level world units, is what
// the target's side grows by.
void EditorTransformBorder::Stretch(ui::PointerEventData& e, UGUIEvent* handle, int axis, float sign,
                                    void (Primitives::*grow)(float)) {
  if (!handle || !target) return;
  // The previous drag event resized the frame, so the handle's position must be brought up to date
  // first; a stale one would count the same gap twice.
  if (auto* rt = handle->node()->GetComponent<ui::RectTransform>()) rt->ForceUpdate();
  Vec3 h = handle->node()->LocalPosition();
  Vec2 p = EditorUi::ScreenToLocal(moveBorderImg, e.position) + uiOffset;
  // With 50 canvas units per world unit, a finger 100 units left of the left handle gives a gap of
  // -100, and sign -1 turns that into growth of 2 world units.
  float gap = axis == 0 ? p.x - h.x : p.y - h.y;
  float k = EditorUi::CanvasUnitsPerWorldUnit(moveBorderImg);
  (target.Get()->*grow)(sign * gap / (k > 0 ? k : 1));
  // Refitting the frame moves the handle after the finger, so the next event measures just the
  // remaining gap.
  InitBorder();
}

// Left and down pass -1 because pulling outward there lowers the coordinate, while right and up
// pass 1.
void EditorTransformBorder::OnLeftDrag(ui::PointerEventData& e, UGUIEvent* handle) {
  Stretch(e, handle, 0, -1, &Primitives::DragLeft);
}
void EditorTransformBorder::OnRightDrag(ui::PointerEventData& e, UGUIEvent* handle) {
  Stretch(e, handle, 0, 1, &Primitives::DragRight);
}
void EditorTransformBorder::OnUpDrag(ui::PointerEventData& e, UGUIEvent* handle) {
  Stretch(e, handle, 1, 1, &Primitives::DragUp);
}
void EditorTransformBorder::OnDownDrag(ui::PointerEventData& e, UGUIEvent* handle) {
  Stretch(e, handle, 1, -1, &Primitives::DragDown);
}

// --- rotating ---------------------------------------------------------------------------------------

void EditorTransformBorder::StartRotate(ui::PointerEventData& e) {
  if (target) target->StartRotate(e.position);
}

void EditorTransformBorder::OnRotate(ui::PointerEventData& e) {
  if (!target) return;
  target->OnRotate(e.position);
  // The angle is read back from the node after the target has handled the drag, so the frame shows
  // the result and not the pointer's direction.
  moveTrans->SetLocalEulerAngles({0, 0, target->node()->LocalEulerAngles().z});
  ShowAngle();
}

void EditorTransformBorder::BackGroundClick(ui::PointerEventData& e) {
  // Rotation drags start on this same background, so a click that ends a drag must not close the
  // frame.
  if (!e.dragging) Close();
}

// --- keyboard ---------------------------------------------------------------------------------------

void EditorTransformBorder::FitToWindow() {
  Vec2 size;
  if (EditorLayout::TakeNewSize(node(), laidOutFor_, size)) EditorLayout::LayOutFrame(*this, size);
}

void EditorTransformBorder::Update() {
  FitToWindow();
  // Layout above still follows the window when the target is gone, but the shortcuts need a live
  // target and an open frame.
  if (!target || IsClosed()) return;
  if (Input::GetKey(Key::LeftControl) && Input::GetKeyDown(Key::D)) CopyObj();
  if (Input::GetKeyDown(Key::Delete)) {
    OnDeleClick();
    // The target is being destroyed and the frame is closing, so no nudge may follow.
    return;
  }
  // Scaling by frame time makes the nudge independent of frame rate: holding Right for 2 seconds
  // moves the object 0.2 units.
  float dt = Time::deltaTime();
  Vec3 p = target->OriginalPos();
  bool moved = false;
  if (Input::GetKey(Key::Left)) p.x -= kNudgeX * dt, moved = true;
  if (Input::GetKey(Key::Right)) p.x += kNudgeX * dt, moved = true;
  if (Input::GetKey(Key::Up)) p.y += kNudgeY * dt, moved = true;
  if (Input::GetKey(Key::Down)) p.y -= kNudgeY * dt, moved = true;
  if (moved) {
    target->SetOriginalPos(p);
    InitBorder();
  }
}

// --- copy, delete, variant -----------------------------------------------------------------------

Primitives* EditorTransformBorder::CopyObj(bool isCopy) {
  LevelStage* stage = LevelStage::CurEditStageInst;
  if (!target || !stage) return nullptr;
  // A copy adds an object; a variant change (isCopy false) replaces one.
  if (isCopy && !stage->HasRoomFor(target->KindName())) {
    const std::string text = EditorUi::LevelFullMessage(target->KindName());
    Log::Error("<color=red>复制失败:</color>" + text);
    if (QuickHint* hint = QuickHint::Inst()) hint->AddContent(text, QuickHint::PosOffset::Middel);
    return nullptr;
  }
  auto made = EntitiesFactory::CopyObj(*target, isCopy);
  if (!made) {
    Log::Error("<color=red>复制失败:</color>" + made.error());
    return nullptr;
  }
  // The new object joins the stage before the editor window attaches to it. On the failure paths
  // above, neither step runs and the caller gets null.
  stage->AddObjWithEditor(*made);
  if (EditorScene::Inst && EditorScene::Inst->editorUi) EditorScene::Inst->editorUi->AttachEditing(*made);
  return *made;
}

void EditorTransformBorder::OnDeleClick() {
  Primitives* t = target.Get();
  if (!t) return Close();
  // The stage drops its entry while the object is still alive, ahead of the Destroy call below.
  if (LevelStage* stage = LevelStage::CurEditStageInst) stage->RemoveObjWithEditor(t);
  // The casts give null for other kinds, so the extra DeleOther step runs just for these two.
  if (auto* portal = dynamic_cast<Portal*>(t)) portal->DeleOther();
  if (auto* trigger = dynamic_cast<TriggerObj*>(t)) trigger->DeleOther();
  Engine::Destroy(t->node());
  Close();
}

void EditorTransformBorder::ChangePrefabClick() {
  if (!changePrefabIn || changePrefabIn->text().empty()) return;
  Log::Info(changePrefabIn->text());
  // Typed text is not compared with the variant list; a name that cannot be built is handled by
  // the rollback in ChangeVariant.
  ChangeVariant(changePrefabIn->text());
}

void EditorTransformBorder::ChangeVariant(const std::string& variant) {
  if (!target) return;
  std::string old = target->prefabType;
  // The variant is written to the target first because CopyObj(false) is handed the target itself
  // as its source.
  target->prefabType = variant;
  Primitives* rebuilt = CopyObj(false);
  if (!rebuilt) {
    // No template for that variant: the object stays exactly as it was.
    target->prefabType = old;
    return;
  }
  // The old object goes only after its replacement exists. This frame's target still refers to the
  // old one, so that is what gets deleted, and the frame closes with it.
  OnDeleClick();
}

}  // namespace bt
