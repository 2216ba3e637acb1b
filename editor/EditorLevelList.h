// The level browser's recycling grid: on the content node of a vertical
// scroll view it keeps only as many entry views as the visible area needs
// and hands them new data indices while the list scrolls.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace bt {

class Node;
namespace ui {
class RectTransform;
}

class EditorLevelList : public Component {
 public:
  /// Makes one entry view (its node goes under the content).
  using Factory = std::function<Component*()>;

  /// Entries per row.
  int columns = 4;
  /// Size of one cell, canvas units.
  Vec2 cellSize{340, 380};
  /// (view index, data index) whenever a view is to show another item.
  Event<int, int> ED_UpdateItem;

  /// Sets the item count and the view factory; views are made as needed.
  void ListViewTranCount(int count, Factory factory);
  /// Reports every visible view again.
  void UpdateShow();
  /// A new grid for a new window shape: `columns` cells of `cell` units per
  /// row, the entries drawn at `entryScale`; the content is resized and
  /// centred across the viewport and views are made for the rows that now show.
  void SetGrid(int columns, Vec2 cell, float entryScale);
  /// The content position at which item k is in view (at the top).
  Vec2 GetAnchoredPositionByDataIndex(int k);
  /// The data index each view shows (-1 when hidden).
  const std::vector<int>& Shown() const { return shown_; }
  int Count() const { return count_; }

  void LateUpdate() override;

 private:
  void Refresh(bool force);
  int VisibleRows();

  Factory factory_;
  std::vector<Component*> views_;
  std::vector<int> shown_;
  int count_ = 0;
  float entryScale_ = 1;
};

}  // namespace bt
