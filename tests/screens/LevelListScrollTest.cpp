// The recycling grid under the player's finger: however far the list is
// dragged, it keeps only the views that fit plus a row either side, and the
// cells in sight always show their own data.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "screens/ListScrollRect.h"
#include "tests/screens/LevelScreensFixture.h"

namespace bt::test {
namespace {

class ListScrollTest : public LevelScreensTest {
 protected:
  /// A 400 × 400 scroll view in the middle of the screen with a grid on its content.
  ListScrollRect* MakeGrid(bool vertical, int columns, bool adaptive, Vec2 cell) {
    Json tree = Json::parse(R"({ "name": "Grid", "layer": "UI",
      "components": [ { "type": "RectTransform", "sizeDelta": [400, 400] },
                      { "type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport",
                        "inertia": false, "movementType": "Clamped" } ],
      "children": [ { "name": "Viewport", "layer": "UI",
        "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                        { "type": "RectMask2D" }, { "type": "Image", "color": "#ffffff20" } ],
        "children": [ { "name": "Content", "layer": "UI",
          "components": [ { "type": "RectTransform" }, { "type": "ListScrollRect" } ] } ] } ] })");
    tree["components"][1]["horizontal"] = !vertical;
    tree["components"][1]["vertical"] = vertical;
    auto& list = tree["children"][0]["children"][0]["components"][1];
    list["columns"] = columns;
    list["isAdaptive"] = adaptive;
    list["CellSize"] = {cell.x, cell.y};
    auto built = Templates::InstantiateJson(tree, UIManager::GetInst(false)->windowRoot);
    EXPECT_TRUE(built.ok()) << built.error();
    grid_ = *built;
    auto* l = grid_->Find("Viewport/Content")->GetComponent<ListScrollRect>();
    l->ED_UpdateItem.Add([this](int view, int data) { shown_[view] = data; });
    return l;
  }
  void Fill(ListScrollRect* list, int count) {
    list->ListViewTranCount(count, [list](int, int) {
      Node* n = Node::Create("Item", list->node());
      n->layer = list->node()->layer;
      n->AddComponent<ui::RectTransform>()->sizeDelta = {90, 90};
      n->AddComponent<ui::Image>()->raycastTarget = false;
      return n;
    });
    Frames(1);
  }
  /// Drags the list by `delta` screen pixels in small steps, as a finger does.
  void Drag(Vec2 delta) {
    Vec2 at = ScreenCentre(grid_);
    Input::Get().Press(at);
    Frames(1);
    for (int i = 1; i <= 20; ++i) {
      Input::Get().Move(at + delta * (i / 20.0f));
      Frames(1);
    }
    Input::Get().Release(at + delta);
    Frames(2);
  }
  int LiveChildren(ListScrollRect* list) {
    int n = 0;
    for (size_t i = 0; i < list->node()->ChildCount(); ++i)
      n += !list->node()->GetChild(i)->IsDestroyPending() && list->node()->GetChild(i)->ActiveSelf();
    return n;
  }
  /// Every cell that shows in the viewport is drawn by a view bound to it.
  void ExpectVisibleCellsBound(ListScrollRect* list) {
    Rect view = grid_->Find("Viewport")->GetComponent<ui::RectTransform>()->ScreenRect();
    std::set<int> bound(list->ViewDataIndices().begin(), list->ViewDataIndices().end());
    std::map<int, int> viewOf;
    for (size_t v = 0; v < list->Views().size(); ++v) {
      Node* n = list->Views()[v].Get();
      ASSERT_NE(n, nullptr);
      int k = list->ViewDataIndices()[v];
      EXPECT_EQ(shown_[static_cast<int>(v)], k) << "view " << v << " was last told another index";
      EXPECT_TRUE(viewOf.emplace(k, static_cast<int>(v)).second) << "two views show data " << k;
      // The view stands on its own cell.
      Vec2 cell = list->GetAnchoredPositionByDataIndex(k) + list->CellSize * 0.5f;
      Vec2 at = n->GetComponent<ui::RectTransform>()->anchoredPosition;
      EXPECT_NEAR(at.x, cell.x, 0.01f);
      EXPECT_NEAR(at.y, -cell.y, 0.01f);
    }
    for (int k = 0; k < list->DataCount(); ++k) {
      // Where cell k is on the screen, by the content's own placement.
      Node* content = list->node();
      auto* crt = content->GetComponent<ui::RectTransform>();
      Rect c = crt->ScreenRect();
      float scale = c.width / crt->rect().width;
      Vec2 off = list->GetAnchoredPositionByDataIndex(k);
      Rect cellRect{c.x + off.x * scale, c.y + c.height - (off.y + list->CellSize.y) * scale,
                    list->CellSize.x * scale, list->CellSize.y * scale};
      bool inSight = cellRect.x < view.x + view.width - 1 && cellRect.x + cellRect.width > view.x + 1 &&
                     cellRect.y < view.y + view.height - 1 && cellRect.y + cellRect.height > view.y + 1;
      EXPECT_TRUE(!inSight || bound.count(k)) << "cell " << k << " is in sight with no view";
    }
  }

  Node* grid_ = nullptr;
  std::map<int, int> shown_;
};

TEST_F(ListScrollTest, ScrollingAVerticalGridRecyclesItsViews) {
  ListScrollRect* list = MakeGrid(true, 2, false, {100, 100});
  Fill(list, 100);
  // Two columns, four rows in sight plus one either side.
  ASSERT_EQ(list->Views().size(), 12u);
  EXPECT_EQ(list->node()->GetComponent<ui::RectTransform>()->sizeDelta, (Vec2{200, 5000}));
  ExpectVisibleCellsBound(list);
  for (int step = 0; step < 6; ++step) {
    Drag({0, 130});  // finger up: the list moves on
    EXPECT_EQ(LiveChildren(list), 12);
    ExpectVisibleCellsBound(list);
  }
  int furthest = *std::max_element(list->ViewDataIndices().begin(), list->ViewDataIndices().end());
  EXPECT_GT(furthest, 30) << "the list really scrolled";
  for (int step = 0; step < 3; ++step) {
    Drag({0, -200});  // and back
    ExpectVisibleCellsBound(list);
  }
  EXPECT_EQ(LiveChildren(list), 12);
}

TEST_F(ListScrollTest, AHorizontalAdaptiveGridFitsItsColumnsAndNeverMakesMoreViewsThanData) {
  ListScrollRect* list = MakeGrid(false, 1, true, {100, 120});
  Fill(list, 10);
  EXPECT_EQ(list->columns, 3) << "three 120-high cells fit across 400";
  EXPECT_EQ(list->Views().size(), 10u) << "18 would fit, 10 exist";
  EXPECT_EQ(list->GetAnchoredPositionByDataIndex(4), (Vec2{100, 120})) << "column 1, row 1";
  ExpectVisibleCellsBound(list);

  Fill(list, 60);
  Frames(1);
  EXPECT_EQ(list->Views().size(), 18u);
  EXPECT_EQ(LiveChildren(list), 18) << "the earlier views are gone";
  Drag({-260, 0});
  ExpectVisibleCellsBound(list);
  EXPECT_EQ(LiveChildren(list), 18);
}

}  // namespace
}  // namespace bt::test
