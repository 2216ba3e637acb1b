// The property panels of the selection frame: one per kind, built once when
// the frame opens, each control bound to one property of the live object
// (docs/editor.md, "Property panels").
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

#include "editor/EditorTransformBorder.h"
#include "editor/EditorUi.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "format/LevelLimits.h"
#include "format/NumberFormat.h"
#include "mechanisms/Block.h"
#include "mechanisms/Conveyor.h"
#include "mechanisms/Fan.h"
#include "mechanisms/InteractObj.h"
#include "mechanisms/MoveCube.h"
#include "mechanisms/PoleCaster.h"
#include "mechanisms/Rope.h"
#include "mechanisms/Serration.h"
#include "mechanisms/Spring.h"
#include "mechanisms/Teeterboard.h"
#include "mechanisms/hints/HintObj.h"
#include "windows/UGUIEvent.h"
#include "windows/UiUtils.h"

namespace bt {

namespace {

constexpr int kInteger = static_cast<int>(ui::ContentType::IntegerNumber);
constexpr int kDecimal = static_cast<int>(ui::ContentType::DecimalNumber);
constexpr int kAnyText = static_cast<int>(ui::ContentType::Standard);
constexpr float kRowHeight = 110;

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
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  if (end == text.c_str() || *end || !range.Holds(v)) return std::nullopt;
  return v;
}

std::optional<int> Whole(const std::string& text, ValueRange range) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end || !range.Holds(static_cast<float>(v))) return std::nullopt;
  return static_cast<int>(v);
}

std::function<void(const std::string&)> Decimal(ValueRange range, std::function<void(float)> set, bool trim = false) {
  return [range, set, trim](const std::string& text) {
    if (auto v = Number(trim ? Trim(text) : text, range)) set(*v);
  };
}

}  // namespace

void EditorTransformBorder::Stack(Node* row) {
  auto* rt = row ? row->GetComponent<ui::RectTransform>() : nullptr;
  if (!rt) return;
  rt->anchoredPosition = {rt->anchoredPosition.x, -stackY_};
  stackY_ += std::max(kRowHeight, rt->sizeDelta.y + 10);
}

ui::InputField* EditorTransformBorder::AddRow(const std::string& label, int contentType, const std::string& value,
                                              std::function<void(const std::string&)> apply) {
  Node* row = EditorUi::Copy(kTemplate, "Other/item", otherTrans);
  if (!row) return nullptr;
  Stack(row);
  if (auto* text = Find<ui::Text>(row, "Text")) text->text = label;
  auto* field = Find<ui::InputField>(row, "InputField");
  if (!field) return nullptr;
  field->contentType = static_cast<ui::ContentType>(contentType);
  field->SetTextWithoutNotify(value);
  if (apply) field->onValueChanged.Add([apply](const std::string& t) { apply(t); });
  return field;
}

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

void EditorTransformBorder::SetOtherProperty(Primitives* t) {
  if (!t || !otherTrans) return;
  otherTrans->SetActive(true);
  if (auto* rope = dynamic_cast<Rope*>(t)) return RopeEdit(rope);
  if (auto* saw = dynamic_cast<Serration*>(t)) {
    AddRow("宽度", kInteger, std::to_string(saw->width()), [saw](const std::string& s) {
      if (auto v = Whole(s, {-1000, limits::kMaxSawTeeth})) saw->SetWidth(*v);
    });
    AddToggle("是否需要绑定", saw->needBind, [saw](bool on) { saw->needBind = on; }, false);
    return;
  }
  if (dynamic_cast<Teeterboard*>(t)) return SetTeeterboard(t);
  if (auto* hint = dynamic_cast<HintObj*>(t)) return SetHintObj(hint);
  if (auto* belt = dynamic_cast<Conveyor*>(t)) {
    AddToggle("是否向右", belt->IsRight(), [belt](bool on) { belt->SetIsRight(on); }, false);
    AddRow("速度", kDecimal, FormatFloat(belt->power()),
           Decimal(limits::kLinearSpeed, [belt](float v) { belt->SetPower(v); }));
    return;
  }
  if (auto* caster = dynamic_cast<PoleCaster*>(t)) {
    AddRow("力", kDecimal, FormatFloat(caster->force),
           Decimal(limits::kForce, [caster](float v) { caster->force = v; }, true));
    return;
  }
  if (auto* breakable = dynamic_cast<InteractObj*>(t)) {
    AddRow("质量", kDecimal, FormatFloat(breakable->mass),
           Decimal(limits::kMass, [breakable](float v) { breakable->mass = v; }, true));
    return;
  }
  if (auto* spring = dynamic_cast<Spring*>(t)) {
    AddToggle("是否碰撞才激活", spring->isTrrige, [spring](bool on) { spring->isTrrige = on; }, false);
    AddRow("质量", kDecimal, FormatFloat(spring->Mass()),
           Decimal(limits::kMass, [spring](float v) { spring->SetMass(v); }));
    if (auto* slider = Find<ui::Slider>(otherTrans, "Slider")) {
      slider->node()->SetActive(true);
      Stack(slider->node());
      slider->minValue = 0;
      slider->maxValue = 2;
      slider->SetValueWithoutNotify(spring->CompressDis());
      slider->onValueChanged.Add([spring](float v) { spring->SetCompressDis(v); });
    }
    return;
  }
  if (dynamic_cast<MoveCube*>(t)) return BuildMovePath(t);
  if (auto* fan = dynamic_cast<Fan*>(t)) {
    fan->DrawRegion();
    std::vector<ui::InputField*> fields{
        AddRow("风区高", kAnyText, FormatFloat(fan->height), {}),
        AddRow("风区宽", kAnyText, FormatFloat(fan->width), {}),
        AddRow("最大力", kAnyText, FormatFloat(fan->MaxForce), {}),
        AddRow("最小力", kAnyText, FormatFloat(fan->MinForce), {}),
    };
    if (sureBtn) {
      sureBtn->node()->SetActive(true);
      sureBtn->node()->SetSiblingIndex(static_cast<int>(otherTrans->ChildCount()) - 1);
      Stack(sureBtn->node());
      WeakRef<Primitives> weak(fan);
      sureBtn->onClick.Add([weak, fields] {
        auto* f = dynamic_cast<Fan*>(weak.Get());
        if (!f) return;
        float v[4];
        const ValueRange ranges[4] = {limits::kFanRegion, limits::kFanRegion, limits::kForce, limits::kForce};
        for (int i = 0; i < 4; ++i) {
          auto n = fields[i] ? Number(fields[i]->text(), ranges[i]) : std::nullopt;
          if (!n) return;  // one bad field: nothing applies
          v[i] = *n;
        }
        f->SetParameter(v[0], v[1], v[2], v[3]);
        f->DrawRegion();
      });
    }
    return;
  }
  // Every other kind has nothing of its own to edit.
  otherTrans->SetActive(false);
}

void EditorTransformBorder::SetTeeterboard(Primitives* t) {
  auto* board = dynamic_cast<Teeterboard*>(t);
  if (!board) return;
  const char* labels[3] = {"左端", "中间", "右端"};
  ui::ToggleGroup* group = nullptr;
  for (int i = 0; i < 3; ++i) {
    auto achor = static_cast<Teeterboard::Achor>(i);
    ui::Toggle* toggle = AddToggle(labels[i], board->achor() == achor, {}, true);
    if (!toggle) continue;
    if (!group) {
      group = toggle->node()->GetComponent<ui::ToggleGroup>();
      if (!group) group = toggle->node()->AddComponent<ui::ToggleGroup>();
    }
    toggle->SetGroup(group);
    WeakRef<Primitives> weak(board);
    toggle->onValueChanged.Add([weak, achor](bool on) {
      if (auto* b = dynamic_cast<Teeterboard*>(weak.Get()); b && on) b->SetAchorValue(achor);
    });
  }
  if (auto* block = dynamic_cast<Block*>(t))
    AddRow("速度", kDecimal, FormatFloat(block->speed),
           Decimal(limits::kAngularSpeed, [block](float v) { block->speed = v; }));
}

// --- curve handles (rope ends, hint text) -------------------------------------------------------

void EditorTransformBorder::PlaceCurveHandle(Node* handle, Node* point) {
  auto* rt = handle ? handle->GetComponent<ui::RectTransform>() : nullptr;
  if (!rt || !point) return;
  handle->SetActive(true);
  rt->anchoredPosition = EditorUi::WorldToParentLocal(rt, point->Position());
}

void EditorTransformBorder::DragCurveHandle(ui::PointerEventData& e, Node* handle, Node* point, Node* space,
                                            Node* tether) {
  auto* rt = handle ? handle->GetComponent<ui::RectTransform>() : nullptr;
  if (!rt || !point) return;
  if (rt->Parent()) rt->anchoredPosition = EditorUi::ScreenToLocal(rt->Parent(), e.position);
  Vec3 p = Utils::ScreenToLocalPos(e.position, space);
  Vec2 local{p.x, p.y};
  if (point->Parent() && point->Parent() != space)
    local = point->Parent()->InverseTransformPoint(space->TransformPoint(local));
  local = {std::clamp(local.x, limits::kPosition.lo, limits::kPosition.hi),
           std::clamp(local.y, limits::kPosition.lo, limits::kPosition.hi)};
  if (tether && tether->Parent() == point->Parent()) {
    // A longer rope would not load again.
    Vec3 t = tether->LocalPosition();
    Vec2 from{t.x, t.y};
    if (Vec2::Distance(from, local) > limits::kMaxRopeLength)
      local = from + (local - from).Normalized() * limits::kMaxRopeLength;
  }
  point->SetLocalPosition({local.x, local.y, 0});
}

void EditorTransformBorder::RopeEdit(Rope* rope) {
  AddToggle("是否为杆", rope->isPole, [rope](bool on) { rope->isPole = on; }, false);
  if (deleteBtn) deleteBtn->node()->SetActive(false);
  Node* line = Utils::FindNode(moveTrans, "BezierLine");
  if (!line) return;
  line->SetActive(true);
  Node* ends[2] = {rope->start, rope->end};
  const char* names[2] = {"P0", "P1"};
  for (int i = 0; i < 2; ++i) {
    Node* handle = Utils::FindNode(line, names[i]);
    Node* point = ends[i];
    PlaceCurveHandle(handle, point);
    if (!handle || !point) continue;
    auto* relay = handle->GetComponent<UGUIEvent>();
    if (!relay) relay = handle->AddComponent<UGUIEvent>();
    Node* space = rope->node();
    Node* tether = ends[1 - i];
    relay->onDrag.Add([this, handle, point, space, tether](ui::PointerEventData& e, UGUIEvent*) {
      DragCurveHandle(e, handle, point, space, tether);
    });
  }
}

void EditorTransformBorder::SetHintObj(HintObj* hint) {
  AddRow("文本key", kAnyText, hint->hintStrKey, [hint](const std::string& s) {
    hint->hintStrKey = s;
    hint->ShowString();
  });
  Node* line = Utils::FindNode(moveTrans, "BezierLine");
  if (!line) return;
  line->SetActive(true);
  if (Node* p1 = Utils::FindNode(line, "P1")) p1->SetActive(false);
  Node* handle = Utils::FindNode(line, "P0");
  Node* point = hint->textTrans;
  PlaceCurveHandle(handle, point);
  if (!handle || !point) return;
  auto* relay = handle->GetComponent<UGUIEvent>();
  if (!relay) relay = handle->AddComponent<UGUIEvent>();
  Node* space = hint->node();
  relay->onDrag.Add([this, handle, point, space](ui::PointerEventData& e, UGUIEvent*) {
    DragCurveHandle(e, handle, point, space);
  });
}

// --- the moving block's path --------------------------------------------------------------------

void EditorTransformBorder::BuildMovePath(Primitives* t) {
  auto* cube = dynamic_cast<MoveCube*>(t);
  if (!cube || !cubeMoveTrans || !xyTrans) return;
  otherTrans->SetActive(false);
  cubeMoveTrans->SetActive(true);
  Node* list = xyTrans->Parent();
  auto rows = std::make_shared<std::vector<WeakRef<Node>>>();
  auto addRow = [this, list, rows](Vec3 point) {
    Node* row = EditorUi::Copy(kTemplate, "MoveCube/ScrollView/Viewport/Content/itemXY", list);
    if (!row) return;
    if (auto* rt = row->GetComponent<ui::RectTransform>())
      rt->anchoredPosition = {rt->anchoredPosition.x, -static_cast<float>(rows->size()) * kRowHeight};
    if (auto* x = Find<ui::InputField>(row, "X/Value")) x->SetTextWithoutNotify(FormatFloat(point.x));
    if (auto* y = Find<ui::InputField>(row, "Y/Value")) y->SetTextWithoutNotify(FormatFloat(point.y));
    rows->push_back(WeakRef<Node>(row));
    if (auto* remove = Find<ui::Button>(row, "Button")) {
      WeakRef<Node> self(row);
      remove->onClick.Add([rows, self] {
        std::erase_if(*rows, [&](const WeakRef<Node>& r) { return r.Get() == self.Get() || !r; });
        for (size_t i = 0; i < rows->size(); ++i)
          if (auto* rt = (*rows)[i]->GetComponent<ui::RectTransform>())
            rt->anchoredPosition = {rt->anchoredPosition.x, -static_cast<float>(i) * kRowHeight};
        if (Node* n = self.Get()) Engine::Destroy(n);
      });
    }
  };
  for (const Vec3& p : cube->movelist) addRow(p);
  if (auto* add = Find<ui::Button>(cubeMoveTrans, "addBtn")) {
    WeakRef<Primitives> weak(cube);
    add->onClick.Add([weak, addRow] {
      if (Primitives* c = weak.Get()) addRow(c->node()->LocalPosition());
    });
  }
  auto* speed = Find<ui::InputField>(cubeMoveTrans, "speedInput");
  if (speed) speed->SetTextWithoutNotify(FormatFloat(cube->Speed));
  if (auto* sure = Find<ui::Button>(cubeMoveTrans, "sureBtn")) {
    WeakRef<Primitives> weak(cube);
    sure->onClick.Add([weak, rows, speed] {
      auto* c = dynamic_cast<MoveCube*>(weak.Get());
      if (!c) return;
      c->movelist.clear();
      for (auto& ref : *rows) {
        Node* row = ref.Get();
        if (!row) continue;
        if (c->movelist.size() == limits::kMaxPathPoints) return;  // as many points as a path holds
        auto* xf = Find<ui::InputField>(row, "X/Value");
        auto* yf = Find<ui::InputField>(row, "Y/Value");
        std::string xs = xf ? xf->text() : "", ys = yf ? yf->text() : "";
        auto x = xs.empty() ? std::optional<float>(0) : Number(xs, limits::kPosition);
        auto y = ys.empty() ? std::optional<float>(0) : Number(ys, limits::kPosition);
        if (!x || !y) return;  // the rows before it stay applied; later rows and the speed do not
        c->SetVec({*x, *y, 0});
      }
      if (speed)
        if (auto v = Number(speed->text(), limits::kLinearSpeed)) c->Speed = *v;
    });
  }
}

}  // namespace bt
