// The selection frame: a window drawn over the selected object (the target)
// with its move area, four stretch handles, rotation background, angle field,
// variant list, copy and delete, the kind's property panel (built from the
// kind's PropertySheet in EditorPropertyPanels.cpp) and the editor's keyboard
// shortcuts.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "windows/BaseView.h"

namespace bt {

class Node;
class Primitives;
class UGUIEvent;
struct CurvePoint;
struct EditableProperty;
struct PathProperty;
struct PropertySheet;
namespace ui {
class Button;
class Dropdown;
class InputField;
class PointerEventData;
class RectTransform;
class Toggle;
}  // namespace ui

class EditorTransformBorder : public BaseView {
 public:
  static constexpr const char* kTemplate = "UI/Prefab/EditorTransformBorder";
  /// Arrow-key nudges, world units per second.
  static constexpr float kNudgeX = 0.1f, kNudgeY = 0.11f;

  Node* rotateCollider = nullptr;
  Node* moveTrans = nullptr;
  ui::RectTransform* moveBorderImg = nullptr;
  Node* LeftDragCollider = nullptr;
  Node* RightDragCollider = nullptr;
  Node* UpDragCollider = nullptr;
  Node* DownDragCollider = nullptr;
  ui::Button* deleteBtn = nullptr;
  Node* otherTrans = nullptr;
  Node* porpItemTrans = nullptr;
  ui::Toggle* propToggle = nullptr;
  ui::Button* sureBtn = nullptr;
  Node* cubeMoveTrans = nullptr;
  Node* xyTrans = nullptr;
  ui::Button* copyBtn = nullptr;
  ui::InputField* angle = nullptr;
  ui::InputField* changePrefabIn = nullptr;
  ui::Dropdown* dropdown = nullptr;

  /// The selected object.
  WeakRef<Primitives> target;
  /// Margin added to the frame's size, canvas units.
  Vec3 addVec3{100, 100, 0};
  /// Grab offset of the pressed frame part, in its parent's canvas space.
  Vec2 uiOffset{0, 0};
  /// Grab offset of the target, in its parent's space.
  Vec2 offset{0, 0};

  void Awake() override;
  void Init(const ViewArgs& args) override;
  void Update() override;

  void InitBorder();
  void InitTransformConstraintsBorder(int flags);
  /// Builds the panel of the target's property sheet (EditorPropertyPanels.cpp).
  void SetOtherProperty(Primitives* target);

  void OnTouchMove(ui::PointerEventData& e);
  void OnMoveDrag(ui::PointerEventData& e);
  void OnTouchStart(ui::PointerEventData& e, UGUIEvent* handle);
  void OnLeftDrag(ui::PointerEventData& e, UGUIEvent* handle);
  void OnRightDrag(ui::PointerEventData& e, UGUIEvent* handle);
  void OnUpDrag(ui::PointerEventData& e, UGUIEvent* handle);
  void OnDownDrag(ui::PointerEventData& e, UGUIEvent* handle);
  void StartRotate(ui::PointerEventData& e);
  void OnRotate(ui::PointerEventData& e);
  void BackGroundClick(ui::PointerEventData& e);
  void OnDeleClick();
  void CopyObj() { CopyObj(true); }
  /// Copies the target (isCopy) or rebuilds it in its new variant (false);
  /// returns the new object, null when it could not be built.
  Primitives* CopyObj(bool isCopy);
  void ChangePrefabClick();
  /// Switches the target to a variant; with no template for it the old object stays.
  void ChangeVariant(const std::string& variant);

  // --- panel building (EditorPropertyPanels.cpp) ---------------------------------------
  /// A labelled text row in the property area; `apply` gets each change.
  ui::InputField* AddRow(const std::string& label, int contentType, const std::string& value,
                         std::function<void(const std::string&)> apply);
  /// The toggle template relabelled and shown, or a copy of it (`copy`).
  ui::Toggle* AddToggle(const std::string& label, bool value, std::function<void(bool)> apply, bool copy);

 private:
  /// The pointer in the local space of `rect`'s parent, canvas units.
  Vec2 PointerInParent(const ui::RectTransform* rect, Vec2 screen) const;
  /// One stretch handle dragged: grows the target's side by how far the
  /// finger is from the handle along `axis` of the move area (0 = x, 1 = y).
  void Stretch(ui::PointerEventData& e, UGUIEvent* handle, int axis, float sign, void (Primitives::*grow)(float));
  void ShowAngle();
  void BindHandle(Node* handle, void (EditorTransformBorder::*drag)(ui::PointerEventData&, UGUIEvent*));
  void PlaceCurveHandle(Node* handle, Node* point);
  /// Moves `point` under the pointer; with `tether`, never farther from it than maxTether.
  void DragCurveHandle(ui::PointerEventData& e, Node* handle, Node* point, Node* space, Node* tether, float maxTether);
  /// One property's control; returns its field when it is a text row.
  ui::InputField* AddProperty(Primitives& target, const EditableProperty& property, bool onConfirm,
                              bool& toggleTemplateUsed);
  void AddChoice(Primitives& target, const EditableProperty& property);
  /// The confirm button that applies the rows together (applyOnConfirm sheets).
  void AddConfirm(Primitives& target, const PropertySheet& sheet,
                  std::vector<std::pair<EditableProperty, ui::InputField*>> rows);
  void AddCurveHandles(Primitives& target, const std::vector<CurvePoint>& points);
  void BuildMovePath(Primitives& target, const PathProperty& path);
  /// Places a new row or toggle below the ones before it in the property area.
  void Stack(Node* row);
  /// Places the panels again when the window's size changed (EditorLayout).
  void FitToWindow();
  float stackY_ = 0;
  Vec2 laidOutFor_{0, 0};
};

}  // namespace bt
