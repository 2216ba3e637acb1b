/*
 * Maps a long row-major list onto a small pool of entry views. ListViewTranCount and SetGrid size
 * the content, grow the pool and end in a forced Refresh. LateUpdate then runs Refresh unforced,
 * which derives the first row from the content's scroll offset and gives view i the item i places
 * after that row's start. ED_UpdateItem needs its listener before the count is set, or the first
 * fill goes unheard.
 */
#include "editor/EditorLevelList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace bt {

int EditorLevelList::VisibleRows() {
  auto* content = node()->GetComponent<ui::RectTransform>();
  auto* view = content ? content->Parent() : nullptr;
  float h = view ? view->rect().height : cellSize.y * 4;
  // The spare row covers rows cut off at both edges: a view 1000 high with cells 380 high gives 3
  // + 1 = 4 rows.
  return static_cast<int>(std::ceil(h / cellSize.y)) + 1;
}

void EditorLevelList::ListViewTranCount(int count, Factory factory) {
  count_ = std::max(0, count);
  factory_ = std::move(factory);
  SetGrid(columns, cellSize, entryScale_);
}

void EditorLevelList::SetGrid(int cols, Vec2 cell, float entryScale) {
  columns = std::max(1, cols);
  cellSize = cell;
  entryScale_ = entryScale;
  if (auto* content = node()->GetComponent<ui::RectTransform>()) {
    int rows = (count_ + columns - 1) / columns;
    float width = static_cast<float>(columns) * cellSize.x;
    auto* view = content->Parent();
    float viewWidth = view ? view->rect().width : width;
    content->sizeDelta = {width, static_cast<float>(rows) * cellSize.y};
    float maxY = std::max(0.0f, content->sizeDelta.y - (view ? view->rect().height : 0));
    // The old scroll offset may lie past the end of a shorter content, so it is clamped to the new
    // height.
    content->anchoredPosition = {std::max(0.0f, (viewWidth - width) * 0.5f),
                                 std::clamp(content->anchoredPosition.y, 0.0f, maxY)};
  }
  // The pool only grows; views beyond the last item are hidden by Refresh. A factory that returns
  // null ends the growth.
  int wanted = std::min(count_, VisibleRows() * columns);
  while (static_cast<int>(views_.size()) < wanted && factory_) {
    Component* v = factory_();
    if (!v) break;
    views_.push_back(v);
    shown_.push_back(-1);
  }
  for (Component* v : views_) v->node()->SetLocalScale({entryScale_, entryScale_, 1});
  Refresh(true);
}

void EditorLevelList::UpdateShow() { Refresh(true); }

Vec2 EditorLevelList::GetAnchoredPositionByDataIndex(int k) {
  auto* content = node()->GetComponent<ui::RectTransform>();
  auto* view = content ? content->Parent() : nullptr;
  float maxY = std::max(0.0f, (content ? content->sizeDelta.y : 0) - (view ? view->rect().height : 0));
  // Relies on the content height SetGrid has set; near the end the clamp leaves item k below the
  // top.
  float y = std::clamp(static_cast<float>(k / columns) * cellSize.y, 0.0f, maxY);
  return {content ? content->anchoredPosition.x : 0, y};
}

void EditorLevelList::LateUpdate() { Refresh(false); }

void EditorLevelList::Refresh(bool force) {
  auto* content = node()->GetComponent<ui::RectTransform>();
  if (!content) return;
  // Content is anchored at the top of the viewport and moves up as the list scrolls.
  int firstRow = std::max(0, static_cast<int>(std::floor(content->anchoredPosition.y / cellSize.y)));
  for (size_t i = 0; i < views_.size(); ++i) {
    // Scrolled by 800 with cells 380 high and 4 columns, firstRow is 2 and view 0 shows item 8.
    int data = firstRow * columns + static_cast<int>(i);
    Node* n = views_[i]->node();
    if (data >= count_) {
      n->SetActive(false);
      shown_[i] = -1;
      continue;
    }
    n->SetActive(true);
    if (auto* rt = n->GetComponent<ui::RectTransform>()) {
      // Cells are measured from the content's top-left corner, whatever
      // anchors the entry template came with.
      rt->anchorMin = rt->anchorMax = {0, 1};
      int row = data / columns, col = data % columns;
      rt->anchoredPosition = {(static_cast<float>(col) + 0.5f) * cellSize.x,
                              -(static_cast<float>(row) + 0.5f) * cellSize.y};
    }
    if (force || shown_[i] != data) {
      shown_[i] = data;
      ED_UpdateItem.Invoke(static_cast<int>(i), data);
    }
  }
}

}  // namespace bt
