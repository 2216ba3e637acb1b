// Fills a recycling grid with item views of one kind: each new view is a copy
// of the window template's "GardeModel" card with the view class attached and
// initialised for its row; recycled views are re-bound to their new row. The
// rows and the views list must outlive the grid (members of the window).
#pragma once

#include <string>
#include <vector>

#include "content/LevelTemplate.h"
#include "engine/core/Node.h"
#include "profile/UserModel.h"
#include "screens/ItemTemplate.h"
#include "screens/ListScrollRect.h"

namespace bt {

template <class View, class Row>
void BindRecyclingList(ListScrollRect& list, const char* windowTemplate, const std::vector<Row>& rows,
                       std::vector<View*>& views) {
  list.ED_UpdateItem.Add([&rows, &views](int i, int dataIndex) {
    if (i < static_cast<int>(views.size()) && dataIndex < static_cast<int>(rows.size()))
      views[i]->UpdateItem(rows[dataIndex]);
  });
  views.clear();
  list.ListViewTranCount(static_cast<int>(rows.size()), [&list, windowTemplate, &rows, &views](int, int dataIndex) -> Node* {
    Node* card = ItemTemplate::Copy(windowTemplate, "GardeModel", list.node());
    if (!card) return nullptr;
    auto* view = card->AddComponent<View>();
    view->Init(rows[dataIndex]);
    views.push_back(view);
    return card;
  });
}

/// "stars earned/stars there are" over every level, as the selection windows show it.
inline std::string StarTotalText() {
  return std::to_string(UserModel::Inst().GetStarCount()) + "/" + std::to_string(LevelTemplate::Dic().size() * 3);
}

}  // namespace bt
