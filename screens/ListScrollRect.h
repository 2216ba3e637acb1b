// The game's virtualised grid inside a scroll view: a component on the scroll
// view's content node that keeps only as many item views as fit in the
// viewport plus a row on either side, and rebinds them to other data indices
// as the content scrolls. The chapter and level lists and the editor's level
// browser use it.
//
//   list->ED_UpdateItem.Add([](int view, int dataIndex) { /* refresh view `view` for `dataIndex` */ });
//   list->ListViewTranCount(rows.size(), [](int i, int dataIndex) { return MakeItem(dataIndex); });
//
// The settings belong to the window template; see docs/hud-and-screens.md.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace bt {

namespace ui {
class RectTransform;
class ScrollRect;
}  // namespace ui

class ListScrollRect : public Component {
 public:
  /// Builds the item view for (view index, data index); it becomes a child of the content.
  using ItemFactory = std::function<Node*(int index, int dataIndex)>;
  /// Builds a group header; the group layout is not used by the game's lists.
  using GroupFactory = std::function<Node*(int groupIndex)>;

  /// Items per row of a vertical list, per column of a horizontal one.
  int columns = 1;
  /// When set, columns = the whole number of cells (cell plus spacing) that fit across the viewport.
  bool isAdaptive = false;
  /// One grid cell, canvas units; views sit at this pitch.
  Vec2 CellSize{100, 100};
  /// Enters the content's size only.
  Vec2 Spacing{};
  /// Centres the content across the viewport.
  bool isCenter = false;
  /// Extra length at the end of a vertical list, canvas units.
  float offsetMaxDown = 0;
  /// Size of a group header (group layout; kept for the template, unused here).
  Vec2 GroupSize{};

  /// (view index, data index): a view was bound to a data index.
  Event<int, int> ED_UpdateItem;

  /// Sets the data count, lays the grid out, replaces the item views by new
  /// ones from `fun` and binds view i to data index i.
  void ListViewTranCount(int count, ItemFactory fun, int groupitemnum = 0, GroupFactory groupfun = {});
  /// Binds every view i to data index i again.
  void UpdateShow();
  /// The content offset that brings cell k to the content's top-left corner.
  Vec2 GetAnchoredPositionByDataIndex(int k) const;

  /// The item views, by view index.
  const std::vector<WeakRef<Node>>& Views() const { return views_; }
  /// The data index each view shows now.
  const std::vector<int>& ViewDataIndices() const { return dataIndex_; }
  int DataCount() const { return count_; }
  bool IsVertical() const { return vertical_; }

  void OnDestroy() override;

 private:
  bool Attach();
  void Layout();
  /// Column and row of grid cell k.
  void CellOf(int k, int& column, int& row) const;
  void Place(int view);
  void Bind(int view, int dataIndex);
  /// Moves views that fell too far behind or ahead of the viewport.
  void Recycle();
  /// The viewport's centre in the content's local space (top-left origin).
  Vec2 ViewportCentre() const;
  float CellLength() const { return vertical_ ? CellSize.y : CellSize.x; }

  WeakRef<ui::ScrollRect> scroll_;
  ui::RectTransform* content_ = nullptr;
  Event<Vec2>::Token scrollToken_ = 0;
  bool attached_ = false;
  bool vertical_ = true;
  int count_ = 0;
  std::vector<WeakRef<Node>> views_;
  std::vector<int> dataIndex_;
};

}  // namespace bt
