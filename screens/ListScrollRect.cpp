/*
 * Shows a long list through a few item views that are rebound as the content moves.
 * ListViewTranCount attaches to the scroll view, sizes the content, builds the views and binds
 * them; from then on each scroll event runs Recycle. A view moves only in steps of the view count
 * n, so view v shows just the indices v, v + n, v + 2n and so on, and two views never share one.
 * views_ and dataIndex_ run in parallel and must change together.
 */
#include "screens/ListScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace bt {

bool ListScrollRect::Attach() {
  // The flag is set before the checks, so a failed first try is not repeated. Later calls report
  // whether the scroll view is still alive.
  if (attached_) return scroll_.Get() != nullptr;
  attached_ = true;
  content_ = node()->GetComponent<ui::RectTransform>();
  ui::ScrollRect* scroll = node()->GetComponentInParent<ui::ScrollRect>();
  if (!content_ || !scroll) {
    Log::Error("<color=red>ListScrollRect on " + node()->name + ": needs a rect and a scroll view above it</color>");
    return false;
  }
  scroll_ = WeakRef<ui::ScrollRect>(scroll);
  // Vertical wins when the scroll view allows both directions or neither.
  vertical_ = scroll->vertical || !scroll->horizontal;
  // Cells are laid out from the content's top-left corner, so that is where
  // the content hangs from.
  content_->anchorMin = content_->anchorMax = content_->pivot = {0, 1};
  scrollToken_ = scroll->onValueChanged.Add([this](Vec2) { Recycle(); });
  return true;
}

void ListScrollRect::OnDestroy() {
  // The handler captures this, so it must not stay on a scroll view that outlives the list.
  if (ui::ScrollRect* scroll = scroll_.Get()) scroll->onValueChanged.Remove(scrollToken_);
}

void ListScrollRect::ListViewTranCount(int count, ItemFactory fun, int groupitemnum, GroupFactory groupfun) {
  if (groupitemnum > 0 || groupfun)
    Log::Warning("ListScrollRect on " + node()->name + ": the group layout is not supported; items are laid out alone");
  if (!Attach()) return;
  count_ = std::max(0, count);
  // Layout comes before the view count below because an adaptive list gets its columns there.
  Layout();

  // Replace the earlier views.
  for (WeakRef<Node>& v : views_)
    if (Node* n = v.Get()) {
      n->SetActive(false);
      Engine::Destroy(n);
    }
  views_.clear();
  dataIndex_.clear();

  ui::RectTransform* viewport = scroll_->viewport.Get() ? scroll_->viewport.Get() : content_->Parent();
  float viewLength = 0;
  if (viewport) viewLength = vertical_ ? viewport->rect().height : viewport->rect().width;
  int rows = CellLength() > 0 ? static_cast<int>(std::floor(viewLength / CellLength())) : 0;
  // Two spare lines cover the partly visible ones at the edges. A viewport of 1000 with cells of
  // 300 holds 3 whole rows, so 2 columns need 2 * (3 + 2) = 10 views, or fewer when there is less
  // data.
  int n = std::min(count_, columns * (rows + 2));
  for (int i = 0; i < n; ++i) {
    Node* view = fun ? fun(i, i) : nullptr;
    if (!view) {
      Log::Error("<color=red>ListScrollRect on " + node()->name + ": the item factory gave no view for " +
                 std::to_string(i) + "</color>");
      // Stopping at the first missing view keeps views_ free of gaps.
      break;
    }
    if (view->Parent() != node()) view->SetParent(node(), false);
    view->SetActive(true);
    view->SetLocalScale({1, 1, 1});
    // Place measures from the content's top-left corner, so the view must be anchored there.
    if (auto* rt = view->GetComponent<ui::RectTransform>()) rt->anchorMin = rt->anchorMax = {0, 1};
    views_.emplace_back(view);
    dataIndex_.push_back(i);
  }
  UpdateShow();
}

void ListScrollRect::Layout() {
  ui::RectTransform* viewport = scroll_->viewport.Get() ? scroll_->viewport.Get() : content_->Parent();
  Rect view = viewport ? viewport->rect() : Rect{};
  float across = vertical_ ? view.width : view.height;
  if (isAdaptive) {
    float pitch = vertical_ ? CellSize.x + Spacing.x : CellSize.y + Spacing.y;
    columns = pitch > 0 ? static_cast<int>(std::floor(across / pitch)) : 1;
  }
  columns = std::max(1, columns);
  // Rounds up: 10 items in 4 columns give (10 + 3) / 4 = 3 lines. No items give 0 lines, and the
  // clamp below keeps the size from going negative.
  int lines = (count_ + columns - 1) / columns;
  Vec2 size;
  if (vertical_) {
    size.x = (CellSize.x + Spacing.x) * columns - Spacing.x;
    size.y = (CellSize.y + Spacing.y) * lines - Spacing.y + offsetMaxDown;
  } else {
    size.x = (CellSize.x + Spacing.x) * lines - Spacing.x;
    size.y = (CellSize.y + Spacing.y) * columns - Spacing.y;
  }
  content_->sizeDelta = {std::max(0.0f, size.x), std::max(0.0f, size.y)};
  Vec2 pos = content_->anchoredPosition;
  if (isCenter) {
    // The content hangs from the viewport's top-left corner.
    if (vertical_) pos.x = (view.width - content_->sizeDelta.x) * 0.5f;
    else pos.y = -(view.height - content_->sizeDelta.y) * 0.5f;
  }
  content_->anchoredPosition = pos;
  content_->ForceUpdate();
}

void ListScrollRect::CellOf(int k, int& column, int& row) const {
  // With 2 columns, index 5 is column 1, row 2 in a vertical list and column 2, row 1 in a
  // horizontal one.
  if (vertical_) {
    column = k % columns;
    row = k / columns;
  } else {
    column = k / columns;
    row = k % columns;
  }
}

Vec2 ListScrollRect::GetAnchoredPositionByDataIndex(int k) const {
  int column = 0, row = 0;
  CellOf(k, column, row);
  return {CellSize.x * column, CellSize.y * row};
}

void ListScrollRect::Place(int view) {
  Node* n = views_[view].Get();
  auto* rt = n ? n->GetComponent<ui::RectTransform>() : nullptr;
  if (!rt) return;
  int column = 0, row = 0;
  CellOf(dataIndex_[view], column, row);
  // This is the cell's centre, so the view needs a centred pivot to fill its cell. Column 1, row 2
  // with cells of 200 by 300 gives (300, -750).
  rt->anchoredPosition = {CellSize.x * (column + 0.5f), -CellSize.y * (row + 0.5f)};
}

void ListScrollRect::Bind(int view, int dataIndex) {
  // Stored before the event, so a listener that reads ViewDataIndices sees the new index.
  dataIndex_[view] = dataIndex;
  ED_UpdateItem.Invoke(view, dataIndex);
  Place(view);
}

void ListScrollRect::UpdateShow() {
  // Layout keeps the scroll offset, so a list refreshed while scrolled down is first bound from
  // the top and then moved by Recycle. A listener can thus hear of one view twice.
  for (int i = 0; i < static_cast<int>(views_.size()); ++i) Bind(i, i);
  Recycle();
}

Vec2 ListScrollRect::ViewportCentre() const {
  ui::RectTransform* viewport = scroll_->viewport.Get() ? scroll_->viewport.Get() : content_->Parent();
  if (!viewport) return {};
  Rect w = viewport->WorldRect();
  Vec2 local = content_->WorldToLocal({w.x + w.width * 0.5f, w.y + w.height * 0.5f});
  Rect r = content_->rect();
  // Moves the origin to the content's top-left corner; y is negative below it, as in Place.
  return {local.x - r.x, local.y - (r.y + r.height)};
}

void ListScrollRect::Recycle() {
  int n = static_cast<int>(views_.size());
  if (n == 0 || !content_ || !scroll_) return;
  content_->ForceUpdate();
  Vec2 centre = ViewportCentre();
  // Half the length that all the views cover. With 10 views, 2 columns and cells of 300 it is 750.
  // When the centre is at -950, row 0 at -150 is 800 behind, so its views jump 10 indices to row 5
  // at -1650, which is 700 ahead and within the limit.
  float half = CellLength() * n / columns * 0.5f;
  for (int v = 0; v < n; ++v) {
    // "Ahead" is further down a vertical list and further right in a horizontal one.
    auto behindBy = [&](int dataIndex) {
      int column = 0, row = 0;
      CellOf(dataIndex, column, row);
      float at = vertical_ ? -CellSize.y * (row + 0.5f) : CellSize.x * (column + 0.5f);
      float c = vertical_ ? centre.y : centre.x;
      return vertical_ ? at - c : c - at;
    };
    int k = dataIndex_[v];
    // A fast fling can carry a view past several of its turns at once.
    while (behindBy(k) > half && k + n < count_) k += n;
    while (behindBy(k) < -half && k - n >= 0) k -= n;
    if (k != dataIndex_[v]) Bind(v, k);
  }
}

}  // namespace bt
