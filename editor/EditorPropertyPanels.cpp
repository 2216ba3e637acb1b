// The property panel of the selection frame, built once when the frame opens
// from the sheet the target's kind declares (level/objects/PropertySheet.h),
// each control bound to one property of the live object (docs/editor.md,
// "Property panels").
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "editor/EditorTransformBorder.h"
#include "editor/EditorUi.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ParseNumber.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "format/LevelLimits.h"
#include "format/NumberFormat.h"
#include "level/objects/Primitives.h"
#include "level/objects/PropertySheet.h"
#include "windows/UGUIEvent.h"
#include "windows/UiUtils.h"

namespace bt {

namespace {

using Type = EditableProperty::Type;

// Held as int because AddRow takes the content type as an int and casts it back.
constexpr int kInteger = static_cast<int>(ui::ContentType::IntegerNumber);
constexpr int kDecimal = static_cast<int>(ui::ContentType::DecimalNumber);
constexpr int kAnyText = static_cast<int>(ui::ContentType::Standard);
constexpr float kRowHeight = 110;

// Text of nothing but blanks gives an empty string: the first loop runs a up to b, and the second
// then stops at once. The casts to unsigned char are needed because isspace is undefined for
// negative char values.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// A whole text that is a number in the range a level may hold
// (format/LevelLimits.h); "", "-", "2.5x", "nan" and 1e10 are not, so a
// typed value the level could not load again never reaches the object.
std::optional<float> Number(const std::string& text, ValueRange range) {
  std::optional<float> v = ParseNumber<float>(text);
  if (!v || !range.Holds(*v)) return std::nullopt;
  return v;
}

// Parses as an integer first, so the text is judged as a whole number, then returns a float
// because property values are read and set as floats.
std::optional<float> Whole(const std::string& text, ValueRange range) {
  std::optional<long> v = ParseNumber<long>(text);
  if (!v || !range.Holds(static_cast<float>(*v))) return std::nullopt;
  return static_cast<float>(*v);
}

// These types are edited as text in an input field; toggles, choices and sliders have controls of
// their own and never go through Read.
bool IsRow(const EditableProperty& p) {
  return p.type == Type::Integer || p.type == Type::Decimal || p.type == Type::Text;
}

/// The number a row's text stands for under the property's rules.
std::optional<float> Read(const EditableProperty& p, const std::string& text) {
  // Blanks around a number are dropped only where the property asks for it; otherwise the text
  // goes to the parser as typed.
  std::string t = p.trimmed ? Trim(text) : text;
  return p.type == Type::Integer ? Whole(t, p.range) : Number(t, p.range);
}

/// Applies a row's text; false when it does not read (nothing changes then).
bool Apply(const EditableProperty& p, Primitives& obj, const std::string& text) {
  // Text is passed on untrimmed and counts as read whatever it holds, even when empty.
  if (p.type == Type::Text) {
    p.setText(obj, text);
    return true;
  }
  auto v = Read(p, text);
  if (v) p.set(obj, *v);
  return v.has_value();
}

/// A row's first text: the value in the documents' number form.
std::string Shown(const EditableProperty& p, Primitives& obj) {
  if (p.type == Type::Text) return p.getText(obj);
  float v = p.get(obj);
  return p.type == Type::Integer ? std::to_string(static_cast<int>(v)) : FormatFloat(v);
}

}  // namespace

// Puts a control at the current depth of the panel and moves stackY_ below it, so the order of
// calls is the order from top to bottom. A control 80 high takes the minimum of 110, one 150 high
// takes 160.
void EditorTransformBorder::Stack(Node* row) {
  auto* rt = row ? row->GetComponent<ui::RectTransform>() : nullptr;
  if (!rt) return;
  rt->anchoredPosition = {rt->anchoredPosition.x, -stackY_};
  stackY_ += std::max(kRowHeight, rt->sizeDelta.y + 10);
}

// Copies the row template, fills it and returns its field, or null when the row or the field
// cannot be had. With an empty `apply` nothing listens to typing, and the caller reads the field
// later, as AddConfirm does.
ui::InputField* EditorTransformBorder::AddRow(const std::string& label, int contentType, const std::string& value,
                                              std::function<void(const std::string&)> apply) {
  Node* row = EditorUi::Copy(kTemplate, "Other/item", otherTrans);
  if (!row) return nullptr;
  Stack(row);
  if (auto* text = Find<ui::Text>(row, "Text")) text->text = label;
  auto* field = Find<ui::InputField>(row, "InputField");
  if (!field) return nullptr;
  field->contentType = static_cast<ui::ContentType>(contentType);
  // Set without notice, so that showing the object's value does not write it back to the object.
  field->SetTextWithoutNotify(value);
  if (apply) field->onValueChanged.Add([apply](const std::string& t) { apply(t); });
  return field;
}

// With `copy` false the panel's own toggle is used in place, which can serve one property only;
// every further toggle must be a copy. Copies also need propToggle to be present.
ui::Toggle* EditorTransformBorder::AddToggle(const std::string& label, bool value, std::function<void(bool)> apply,
                                             bool copy) {
  if (!propToggle) return nullptr;
  Node* n = copy ? EditorUi::Copy(kTemplate, "Other/Toggle", otherTrans) : propToggle->node();
  if (!n) return nullptr;
  n->SetActive(true);
  Stack(n);
  if (auto* text = Find<ui::Text>(n, "Label")) text->text = label;
  auto* toggle = n->GetComponent<ui::Toggle>();
  toggle->SetIsOnWithoutNotify(value);
  if (apply) toggle->onValueChanged.Add([apply](bool on) { apply(on); });
  return toggle;
}

// Builds the panel in the order of the sheet. Rows come first, since the confirm button is stacked
// beneath them and takes their fields; the path comes last, since BuildMovePath hides the panel
// this method has just shown.
void EditorTransformBorder::SetOtherProperty(Primitives* t) {
  if (!t || !otherTrans) return;
  const PropertySheet& sheet = t->EditableProperties();
  // A kind with nothing of its own to edit gets no panel.
  otherTrans->SetActive(!sheet.Empty());
  if (sheet.Empty()) return;
  if (sheet.redraw) sheet.redraw(*t);
  if (!sheet.deletable && deleteBtn) deleteBtn->node()->SetActive(false);
  // Holds only the text rows, as AddProperty returns null for the other controls. Those write to
  // the object at once, even on a sheet that applies its rows on confirm.
  std::vector<std::pair<EditableProperty, ui::InputField*>> rows;
  bool toggleTemplateUsed = false;
  for (const EditableProperty& p : sheet.properties) {
    ui::InputField* field = AddProperty(*t, p, sheet.applyOnConfirm, toggleTemplateUsed);
    if (field) rows.emplace_back(p, field);
  }
  if (sheet.applyOnConfirm) AddConfirm(*t, sheet, std::move(rows));
  if (!sheet.handles.empty()) AddCurveHandles(*t, sheet.handles);
  if (sheet.path) BuildMovePath(*t, *sheet.path);
}

// Adds the control for one property and ties it to the object through a weak reference, so a
// control used after the object is gone does nothing. The property is copied into each handler,
// which therefore does not depend on the sheet.
ui::InputField* EditorTransformBorder::AddProperty(Primitives& t, const EditableProperty& p, bool onConfirm,
                                                   bool& toggleTemplateUsed) {
  WeakRef<Primitives> weak(&t);
  if (IsRow(p)) {
    // Rows applied on confirm accept any characters while typing; Read judges the finished text
    // when the button is pressed.
    int content = onConfirm || p.type == Type::Text ? kAnyText : p.type == Type::Integer ? kInteger : kDecimal;
    std::function<void(const std::string&)> apply;
    if (!onConfirm)
      apply = [weak, p](const std::string& text) {
        // Runs on every change of the text. A half-typed "-" does not read, so the object keeps
        // its last good value until a digit follows.
        if (Primitives* o = weak.Get()) Apply(p, *o, text);
      };
    return AddRow(p.label, content, Shown(p, t), apply);
  }
  if (p.type == Type::Toggle) {
    // The toggle template itself serves the first toggle; later ones are copies.
    AddToggle(
        p.label, p.get(t) != 0,
        [weak, p](bool on) {
          if (Primitives* o = weak.Get()) p.set(*o, on ? 1 : 0);
        },
        toggleTemplateUsed);
    toggleTemplateUsed = true;
  } else if (p.type == Type::Choice) {
    AddChoice(t, p);
  } else if (p.type == Type::Slider) {
    // The slider is found in the panel and not copied, so a sheet has room for one.
    auto* slider = Find<ui::Slider>(otherTrans, "Slider");
    if (!slider) return nullptr;
    slider->node()->SetActive(true);
    Stack(slider->node());
    slider->minValue = p.range.lo;
    slider->maxValue = p.range.hi;
    slider->SetValueWithoutNotify(p.get(t));
    slider->onValueChanged.Add([weak, p](float v) {
      if (Primitives* o = weak.Get()) p.set(*o, v);
    });
  }
  return nullptr;
}

void EditorTransformBorder::AddChoice(Primitives& t, const EditableProperty& p) {
  // Copies of the toggle template in one group: switching one on switches the
  // others off; switching one off changes nothing.
  ui::ToggleGroup* group = nullptr;
  // The property's value is an index into `choices`: a value of 1 switches on the second toggle,
  // and a value outside the list leaves them all off.
  int current = static_cast<int>(p.get(t));
  for (size_t i = 0; i < p.choices.size(); ++i) {
    int choice = static_cast<int>(i);
    // No handler is passed here; it is added below, after the toggle has joined the group, so
    // joining cannot write to the object through it.
    ui::Toggle* toggle = AddToggle(p.choices[i], current == choice, {}, true);
    if (!toggle) continue;
    if (!group) {
      // The group component lives on the node of the first toggle that could be made, and the
      // later ones join it.
      group = toggle->node()->GetComponent<ui::ToggleGroup>();
      if (!group) group = toggle->node()->AddComponent<ui::ToggleGroup>();
    }
    toggle->SetGroup(group);
    WeakRef<Primitives> weak(&t);
    toggle->onValueChanged.Add([weak, p, choice](bool on) {
      // Going from choice 0 to choice 2 writes once: the toggle going off is ignored and the one
      // going on sets 2.
      if (Primitives* o = weak.Get(); o && on) p.set(*o, static_cast<float>(choice));
    });
  }
}

void EditorTransformBorder::AddConfirm(Primitives& t, const PropertySheet& sheet,
                                       std::vector<std::pair<EditableProperty, ui::InputField*>> rows) {
  if (!sureBtn) return;
  sureBtn->node()->SetActive(true);
  // Made the last child, so it follows the copied rows in the panel's child order as well as in
  // position.
  sureBtn->node()->SetSiblingIndex(static_cast<int>(otherTrans->ChildCount()) - 1);
  Stack(sureBtn->node());
  WeakRef<Primitives> weak(&t);
  // Applies in two passes, a check of all rows and then the writing, so the object never ends up
  // with half the input. With "5" in one row and "-" in the next, neither is set. The redraw runs
  // once, after the last value is in.
  sureBtn->onClick.Add([weak, rows, redraw = sheet.redraw] {
    Primitives* o = weak.Get();
    if (!o) return;
    // One row that does not read: nothing applies.
    for (const auto& [p, field] : rows)
      if (p.type != Type::Text && !Read(p, field->text())) return;
    for (const auto& [p, field] : rows) Apply(p, *o, field->text());
    if (redraw) redraw(*o);
  });
}

// --- curve handles (rope ends, hint text) -------------------------------------------------------

void EditorTransformBorder::PlaceCurveHandle(Node* handle, Node* point) {
  auto* rt = handle ? handle->GetComponent<ui::RectTransform>() : nullptr;
  if (!rt || !point) return;
  handle->SetActive(true);
  // The point lives in the world and the handle in the interface, so the world position is
  // converted to the space of the handle's parent.
  rt->anchoredPosition = EditorUi::WorldToParentLocal(rt, point->Position());
}

// Moves the handle to the pointer and the object's point to the matching place in the level. The
// limits below hold for the point alone; the handle stays under the pointer.
void EditorTransformBorder::DragCurveHandle(ui::PointerEventData& e, Node* handle, Node* point, Node* space,
                                            Node* tether, float maxTether) {
  auto* rt = handle ? handle->GetComponent<ui::RectTransform>() : nullptr;
  if (!rt || !point) return;
  if (rt->Parent()) rt->anchoredPosition = EditorUi::ScreenToLocal(rt->Parent(), e.position);
  Vec3 p = Utils::ScreenToLocalPos(e.position, space);
  Vec2 local{p.x, p.y};
  // The pointer was converted to the space of the object's node. A point under another parent
  // needs it in that parent's space, reached by way of world space.
  if (point->Parent() && point->Parent() != space)
    local = point->Parent()->InverseTransformPoint(space->TransformPoint(local));
  local = {std::clamp(local.x, limits::kPosition.lo, limits::kPosition.hi),
           std::clamp(local.y, limits::kPosition.lo, limits::kPosition.hi)};
  // The distance means something only when both nodes share a parent, since their local positions
  // are compared directly.
  if (tether && tether->Parent() == point->Parent()) {
    Vec3 t = tether->LocalPosition();
    Vec2 from{t.x, t.y};
    // With a maxTether of 5, an offset of (6, 8) has length 10 and is cut to (3, 4). Pulling
    // towards a tether that is itself within the position range keeps the point in range, so no
    // second clamp is needed.
    if (Vec2::Distance(from, local) > maxTether) local = from + (local - from).Normalized() * maxTether;
  }
  point->SetLocalPosition({local.x, local.y, 0});
}

// Serves at most two points, one for each of the handles P0 and P1; a handle without a point is
// hidden. The drag handlers keep plain pointers to the nodes found here, so those nodes must live
// as long as the handles can be dragged.
void EditorTransformBorder::AddCurveHandles(Primitives& t, const std::vector<CurvePoint>& points) {
  Node* line = Utils::FindNode(moveTrans, "BezierLine");
  if (!line) return;
  line->SetActive(true);
  const char* names[2] = {"P0", "P1"};
  for (size_t i = 0; i < 2; ++i) {
    Node* handle = Utils::FindNode(line, names[i]);
    if (i >= points.size()) {
      if (handle) handle->SetActive(false);
      continue;
    }
    Node* point = points[i].point(t);
    PlaceCurveHandle(handle, point);
    if (!handle || !point) continue;
    auto* relay = handle->GetComponent<UGUIEvent>();
    if (!relay) relay = handle->AddComponent<UGUIEvent>();
    Node* space = t.node();
    Node* tether = points[i].tether ? points[i].tether(t) : nullptr;
    float maxTether = points[i].maxTether;
    relay->onDrag.Add([this, handle, point, space, tether, maxTether](ui::PointerEventData& e, UGUIEvent*) {
      DragCurveHandle(e, handle, point, space, tether, maxTether);
    });
  }
}

// --- the path editor ---------------------------------------------------------------------------

void EditorTransformBorder::BuildMovePath(Primitives& t, const PathProperty& path) {
  if (!cubeMoveTrans || !xyTrans) return;
  otherTrans->SetActive(false);
  cubeMoveTrans->SetActive(true);
  Node* list = xyTrans->Parent();
  // Shared by the add, remove and confirm handlers, which outlive this call. The references are
  // weak because the nodes belong to the scene.
  auto rows = std::make_shared<std::vector<WeakRef<Node>>>();
  auto addRow = [this, list, rows](Vec3 point) {
    Node* row = EditorUi::Copy(kTemplate, "MoveCube/ScrollView/Viewport/Content/itemXY", list);
    if (!row) return;
    if (auto* rt = row->GetComponent<ui::RectTransform>())
      rt->anchoredPosition = {rt->anchoredPosition.x, -static_cast<float>(rows->size()) * kRowHeight};
    if (auto* x = Find<ui::InputField>(row, "X/Value")) x->SetTextWithoutNotify(FormatFloat(point.x));
    if (auto* y = Find<ui::InputField>(row, "Y/Value")) y->SetTextWithoutNotify(FormatFloat(point.y));
    // Added after the row was placed, so the size used above is the number of rows before it: the
    // third row sits at -220.
    rows->push_back(WeakRef<Node>(row));
    if (auto* remove = Find<ui::Button>(row, "Button")) {
      WeakRef<Node> self(row);
      remove->onClick.Add([rows, self] {
        // Dead references are dropped together with this row, so the loop below can use every
        // remaining one without a check. Removing the second of three rows moves the third from
        // -220 up to -110.
        std::erase_if(*rows, [&](const WeakRef<Node>& r) { return r.Get() == self.Get() || !r; });
        for (size_t i = 0; i < rows->size(); ++i)
          if (auto* rt = (*rows)[i]->GetComponent<ui::RectTransform>())
            rt->anchoredPosition = {rt->anchoredPosition.x, -static_cast<float>(i) * kRowHeight};
        if (Node* n = self.Get()) Engine::Destroy(n);
      });
    }
  };
  for (const Vec3& p : path.points(t)) addRow(p);
  WeakRef<Primitives> weak(&t);
  if (auto* add = Find<ui::Button>(cubeMoveTrans, "addBtn")) {
    add->onClick.Add([weak, addRow] {
      // A new row starts at the object's present position, read at the moment of the click.
      if (Primitives* o = weak.Get()) addRow(o->node()->LocalPosition());
    });
  }
  auto* speed = Find<ui::InputField>(cubeMoveTrans, "speedInput");
  if (speed) speed->SetTextWithoutNotify(Shown(path.speed, t));
  if (auto* sure = Find<ui::Button>(cubeMoveTrans, "sureBtn")) {
    sure->onClick.Add([weak, rows, speed, path] {
      Primitives* o = weak.Get();
      if (!o) return;
      // The old path goes before any row is read, so confirming an empty list leaves the object
      // without points.
      path.clear(*o);
      size_t applied = 0;
      for (auto& ref : *rows) {
        Node* row = ref.Get();
        if (!row) continue;
        // Reached only when there is a row beyond the limit; this return also skips the speed.
        // With exactly kMaxPathPoints rows the loop ends normally and the speed is applied.
        if (applied == limits::kMaxPathPoints) return;  // as many points as a path holds
        auto* xf = Find<ui::InputField>(row, "X/Value");
        auto* yf = Find<ui::InputField>(row, "Y/Value");
        std::string xs = xf ? xf->text() : "", ys = yf ? yf->text() : "";
        // An empty field counts as 0, while text such as "-" or a number out of range does not
        // read and stops the run below.
        auto x = xs.empty() ? std::optional<float>(0) : Number(xs, limits::kPosition);
        auto y = ys.empty() ? std::optional<float>(0) : Number(ys, limits::kPosition);
        if (!x || !y) return;  // the rows before it stay applied; later rows and the speed do not
        path.append(*o, {*x, *y, 0});
        ++applied;
      }
      // A speed that does not read leaves the old one in place, with the new points already
      // stored.
      if (speed) Apply(path.speed, *o, speed->text());
    });
  }
}

}  // namespace bt
