/*
 * Keeps the index of the chosen option and builds the open list from new nodes each time. Show
 * puts a canvas-wide blocker and then the list under the root canvas; their DropdownItem
 * components point back to the dropdown, so a left tap ends in OnSelectItem or Hide. A pick goes
 * through Set, which clamps it, updates the caption and then tells the listeners.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropdownItem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace bt::ui {

void DropdownItem::OnPointerClick(PointerEventData& e) {
  Dropdown* d = owner.Get();
  if (!d || e.button != InputButton::Left) return;
  if (index < 0) d->Hide();
  else d->OnSelectItem(index);
}

void Dropdown::Set(int v, bool notify) {
  // With no options the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  if (options.empty()) v = 0;
  else v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  // Choosing the same index raises no event but still refreshes the caption, as the option's text
  // may have changed.
  if (v == value_) {
    RefreshShownValue();
    return;
  }
  value_ = v;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* cap = captionText.Get();
  if (!cap) return;
  cap->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_].text : "";
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button == InputButton::Left) Show();
}

void Dropdown::OnSubmit(BaseEventData&) { Show(); }

void Dropdown::OnDisable() {
  // The list hangs under the root canvas, not under this control, so it would stay open without
  // this.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnSelectItem(int index) {
  // Closing first lets listeners of onValueChanged find the dropdown already collapsed.
  Hide();
  SetValue(index);
}

void Dropdown::Show() {
  if (IsExpanded() || !IsActiveAndEnabled() || !IsInteractable() || options.empty()) return;
  Canvas* canvas = node()->GetComponentInParent<Canvas>();
  auto* own = node()->GetComponent<RectTransform>();
  if (!canvas || !own) return;
  canvas = canvas->rootCanvas();
  Node* root = canvas->node();
  auto* rootRt = root->GetComponent<RectTransform>();
  if (!rootRt) return;

  // 1. The blocker: the whole canvas, invisible, closes the list when tapped.
  Node* blocker = Node::Create("Blocker", root);
  blocker->layer = root->layer;
  blocker->AddComponent<RectTransform>()->StretchToParent();
  blocker->AddComponent<Image>()->color = Color::Clear();
  auto* bi = blocker->AddComponent<DropdownItem>();
  bi->owner = this;
  blocker_ = blocker;

  // 2. The list, in canvas space below the control (above it without room).
  auto corners = own->GetWorldCorners();  // lower-left, upper-left, upper-right, lower-right
  Vec2 ll = root->InverseTransformPoint(corners[0]), ul = root->InverseTransformPoint(corners[1]);
  Vec2 lr = root->InverseTransformPoint(corners[3]);
  float width = lr.x - ll.x;
  float rowH = itemHeight > 0 ? itemHeight : own->LaidOutRect().height;
  float height = rowH * static_cast<float>(options.size());
  Rect canvasRect = rootRt->LaidOutRect();
  // The list opens upward only if it does not fit below and does fit above. With a canvas from
  // -500 to 500, a control from -400 to -300 and height 200, below would reach -600 and above only
  // -100, so it goes above.
  bool below = ll.y - height >= canvasRect.y || ul.y + height > canvasRect.yMax();

  Node* list = Node::Create("Dropdown List", root);
  list->layer = root->layer;
  auto* lrt = list->AddComponent<RectTransform>();
  // With centre anchors, anchoredPosition equals the root's local coordinates when its pivot is
  // the centre, as DriveRoot sets it.
  lrt->anchorMin = lrt->anchorMax = {0.5f, 0.5f};
  lrt->pivot = below ? Vec2{0, 1} : Vec2{0, 0};
  lrt->anchoredPosition = below ? ll : ul;
  lrt->sizeDelta = {width, height};
  list->AddComponent<Image>()->color = listColor;
  list_ = list;

  // 3. One row per option, top to bottom.
  Text* cap = captionText.Get();
  int fontSize = itemFontSize > 0 ? itemFontSize : (cap ? cap->fontSize : 28);
  for (size_t i = 0; i < options.size(); ++i) {
    Node* row = Node::Create("Item " + std::to_string(i) + ": " + options[i].text, list);
    row->layer = root->layer;
    auto* rrt = row->AddComponent<RectTransform>();
    rrt->anchorMin = {0, 1};
    rrt->anchorMax = {1, 1};
    rrt->pivot = {0.5f, 1};
    // Row i hangs i row heights below the top edge: with rowH 60, row 2 sits at -120.
    rrt->anchoredPosition = {0, -rowH * static_cast<float>(i)};
    rrt->sizeDelta = {0, rowH};
    row->AddComponent<Image>()->color = static_cast<int>(i) == value_ ? selectedItemColor : itemColor;
    auto* item = row->AddComponent<DropdownItem>();
    item->owner = this;
    item->index = static_cast<int>(i);
    Node* label = Node::Create("Item Label", row);
    label->layer = root->layer;
    auto* trt = label->AddComponent<RectTransform>();
    trt->StretchToParent();
    trt->sizeDelta = {-fontSize * 0.5f, 0};  // a little margin on both sides
    auto* t = label->AddComponent<Text>();
    t->text = options[i].text;
    t->fontSize = fontSize;
    t->color = itemTextColor;
    t->alignment = TextAnchor::MiddleLeft;
    t->wrap = false;
  }
  // Places the new nodes now instead of at the next layout pass.
  canvas->UpdateLayout();
}

void Dropdown::Hide() {
  if (Node* l = list_.Get()) Engine::Destroy(l);
  if (Node* b = blocker_.Get()) Engine::Destroy(b);
  // Resetting the references makes IsExpanded false at once, even while the nodes still await
  // destruction.
  list_.Reset();
  blocker_.Reset();
}

}  // namespace bt::ui
