#include "editor/EditorLayout.h"

#include <algorithm>
#include <vector>

#include "editor/EditorLevelList.h"
#include "editor/EditorListWindow.h"
#include "editor/EditorTransformBorder.h"
#include "editor/EditorUIWindow.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "windows/UiUtils.h"

namespace bt::EditorLayout {

namespace {

// Canvas units.
constexpr float kPad = 20;       // from the window's edges
constexpr float kGap = 16;       // between controls of a row
constexpr float kRowGap = 14;    // between rows
constexpr float kPaletteStrip = 300;   // height of the bottom palette
constexpr float kPaletteColumn = 300;  // width of the right-hand palette
constexpr float kEntryGap = 16;        // between palette entries
constexpr float kButtonRow = 110;      // height of the menu button and the toggle

// The file panel's controls, in groups that stay on one row when they fit.
const std::vector<std::vector<const char*>> kGroups = {
    {"Input", "loadBtn", "saveBtn"},
    {"saveAllIn", "saveAllBtn"},
    {"levelList/Input", "levelList/Input2", "levelList/ShowBtn"},
    {"undoBtn", "redoBtn"},
};
// Their widths in the template, in the same order.
const std::vector<std::vector<float>> kWidths = {{260, 240, 240}, {220, 240}, {220, 220, 260}, {160, 160}};

constexpr float kFingerPixels = 44;  // the least height of a control on screen

float ColumnWidth(Vec2 canvas) { return std::clamp(canvas.x * 0.27f, 360.0f, 520.0f); }
float RowHeight(Vec2 canvas) { return IsLandscape(canvas) ? 90 : 100; }

// Controls grow on windows whose canvas is drawn small (a narrow portrait
// window shows the whole canvas width in few pixels) so that each stays a
// finger high, never beyond 1.6 times their template size; on a landscape
// window, where the canvas is drawn large, they shrink to three quarters.
float ControlScale(Vec2 canvas) {
  float pixelsPerUnit = static_cast<float>(Screen::width()) / std::max(1.0f, canvas.x);
  return std::clamp(kFingerPixels / (100 * pixelsPerUnit), IsLandscape(canvas) ? 0.75f : 1.0f, 1.6f);
}

struct Placed {
  const char* path;
  Rect rect;  // x from the panel's left, y down from its top
};

// Flows the controls into rows of `inner` width: a group stays together when
// it fits on the rest of a row, else on a new row, else its controls wrap one
// by one. Widths shrink on narrow panels so that two controls share a row.
std::vector<Placed> Flow(float inner, float rowHeight, float scale, float& height) {
  rowHeight *= scale;
  float shrink = std::min(scale, (inner - kGap) / 2 / 260);
  std::vector<Placed> out;
  float x = 0, y = 0;
  auto newRow = [&] {
    x = 0;
    y += rowHeight + kRowGap;
  };
  for (size_t g = 0; g < kGroups.size(); ++g) {
    float groupWidth = 0;
    for (float w : kWidths[g]) groupWidth += w * shrink + kGap;
    groupWidth -= kGap;
    if (x > 0 && x + kGap + groupWidth > inner) newRow();
    for (size_t i = 0; i < kGroups[g].size(); ++i) {
      float w = kWidths[g][i] * shrink;
      if (x > 0 && x + kGap + w > inner) newRow();
      float at = x > 0 ? x + kGap : 0;
      out.push_back({kGroups[g][i], {at, y, w, rowHeight}});
      x = at + w;
    }
  }
  height = y + rowHeight;
  return out;
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Places `n` by a corner (the anchor), `size` on screen drawn at `scale`.
void Place(Node* n, Vec2 anchor, Vec2 pos, Vec2 size, float scale) {
  auto* rt = n ? n->GetComponent<ui::RectTransform>() : nullptr;
  if (!rt) return;
  rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = {size.x / scale, size.y / scale};
  n->SetLocalScale({scale, scale, 1});
}

float PanelHeight(Vec2 canvas) {
  float flowed = 0;
  Flow(canvas.x - 2 * kPad, RowHeight(canvas), ControlScale(canvas), flowed);
  return flowed + 2 * kPad;
}

void LayOutPalette(EditorUIWindow& w, bool side, float scale) {
  auto* scrollRt = w.scrollTrans->GetComponent<ui::RectTransform>();
  auto* content = w.scrollContent->GetComponent<ui::RectTransform>();
  if (!scrollRt || !content) return;
  if (auto* scroll = w.scrollTrans->GetComponent<ui::ScrollRect>()) {
    scroll->horizontal = !side;
    scroll->vertical = side;
  }
  if (side) {
    scrollRt->anchorMin = {1, 0}, scrollRt->anchorMax = {1, 1}, scrollRt->pivot = {1, 0.5f};
    scrollRt->anchoredPosition = {0, 0}, scrollRt->sizeDelta = {kPaletteColumn * scale, 0};
  } else {
    scrollRt->anchorMin = {0, 0}, scrollRt->anchorMax = {1, 0}, scrollRt->pivot = {0.5f, 0};
    scrollRt->anchoredPosition = {0, 0}, scrollRt->sizeDelta = {0, kPaletteStrip * scale};
  }
  float along = kEntryGap;
  for (size_t i = 0; i < w.scrollContent->ChildCount(); ++i) {
    Node* item = w.scrollContent->GetChild(i);
    auto* rt = item->GetComponent<ui::RectTransform>();
    if (!rt || item == w.imageTrans) continue;
    item->SetLocalScale({scale, scale, 1});
    if (side) {
      rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 1};
      rt->anchoredPosition = {0, -along};
      along += rt->sizeDelta.y * scale + kEntryGap;
    } else {
      rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0.5f};
      rt->anchoredPosition = {along, 0};
      along += rt->sizeDelta.x * scale + kEntryGap;
    }
  }
  if (side) {
    content->anchorMin = {0, 1}, content->anchorMax = {1, 1}, content->pivot = {0.5f, 1};
    content->anchoredPosition = {0, 0}, content->sizeDelta = {0, along};
  } else {
    content->anchorMin = {0, 0}, content->anchorMax = {0, 1}, content->pivot = {0, 0.5f};
    content->anchoredPosition = {0, 0}, content->sizeDelta = {along, 0};
  }
}

}  // namespace

bool TakeNewSize(Node* window, Vec2& laidOutFor, Vec2& size) {
  auto* rt = window->GetComponent<ui::RectTransform>();
  if (!rt) return false;
  Rect r = rt->rect();
  size = {r.width, r.height};
  if (size.x <= 0 || size.y <= 0 || (size.x == laidOutFor.x && size.y == laidOutFor.y)) return false;
  laidOutFor = size;
  return true;
}

bool IsLandscape(Vec2 canvas) { return canvas.x > canvas.y; }

float PanelScale(Vec2 canvas) {
  // The property panels are tall: on a narrow portrait window they grow less
  // than the other controls, so that they leave the level in view.
  return IsLandscape(canvas) ? std::min(1.0f, canvas.y / 1280) : std::min(ControlScale(canvas), 1.2f);
}

void LayOutMainWindow(EditorUIWindow& w, Vec2 canvas) {
  if (!w.levelLoadUI || !w.scrollTrans || !w.scrollContent || !w.openMenu || !w.editorOrPlay) return;
  bool side = IsLandscape(canvas);
  float panelWidth = side ? ColumnWidth(canvas) : canvas.x;
  float rowHeight = RowHeight(canvas);
  float scale = ControlScale(canvas);
  float flowed = 0;
  std::vector<Placed> placed = Flow(panelWidth - 2 * kPad, rowHeight, scale, flowed);

  // The panel: a strip across the top, or the left column above the toggle.
  auto* panel = w.levelLoadUI->GetComponent<ui::RectTransform>();
  if (side) {
    panel->anchorMin = {0, 0}, panel->anchorMax = {0, 1}, panel->pivot = {0, 1};
    panel->anchoredPosition = {0, 0}, panel->sizeDelta = {panelWidth, -(kButtonRow * scale + 2 * kPad)};
  } else {
    panel->anchorMin = {0, 1}, panel->anchorMax = {1, 1}, panel->pivot = {0.5f, 1};
    panel->anchoredPosition = {0, 0}, panel->sizeDelta = {0, flowed + 2 * kPad};
  }
  // The range fields and their button are laid out in the panel's own space.
  if (Node* list = Utils::FindNode(w.levelLoadUI, "levelList"))
    if (auto* rt = list->GetComponent<ui::RectTransform>()) {
      rt->anchorMin = {0, 0}, rt->anchorMax = {1, 1}, rt->pivot = {0.5f, 0.5f};
      rt->anchoredPosition = {0, 0}, rt->sizeDelta = {0, 0};
    }
  for (const Placed& p : placed)
    Place(Utils::FindNode(w.levelLoadUI, p.path), {0, 1}, {kPad + p.rect.x, -(kPad + p.rect.y)},
          {p.rect.width, p.rect.height}, scale);

  LayOutPalette(w, side, scale);

  // The menu button and the toggle: below the panel's corners in portrait;
  // in landscape the toggle at the foot of the left column and the menu
  // button (shown while the panel hides) at its head.
  Vec2 menuSize{220 * scale, kButtonRow * scale}, toggleSize{200 * scale, kButtonRow * scale};
  if (side) {
    Place(w.openMenu, {0, 1}, {kPad, -kPad}, menuSize, scale);
    Place(w.editorOrPlay->node(), {0, 0}, {kPad, kPad}, toggleSize, scale);
  } else {
    float below = -(flowed + 2 * kPad + kPad);
    Place(w.openMenu, {0, 1}, {kPad, below}, menuSize, scale);
    Place(w.editorOrPlay->node(), {1, 1}, {-kPad, below}, toggleSize, scale);
  }
}

void LayOutBrowser(EditorListWindow& w, Vec2 canvas) {
  if (!w.pathIn || !w.sureBtn || !w.close) return;
  float scale = ControlScale(canvas);
  Vec2 sure{280 * scale, 100 * scale}, close{220 * scale, 100 * scale};
  Place(w.sureBtn->node(), {1, 1}, {-kPad, -kPad}, sure, scale);
  Place(w.pathIn->node(), {0, 1}, {kPad, -kPad}, {canvas.x - 3 * kPad - sure.x, sure.y}, scale);
  Place(w.close->node(), {1, 0}, {-kPad, kPad}, close, scale);

  // The grid fills what is left; its entries grow with the controls, as far
  // as three columns still fit across.
  Node* view = Utils::FindNode(w.node(), "ScrollView");
  auto* rt = view ? view->GetComponent<ui::RectTransform>() : nullptr;
  if (!rt || !w.scrollList) return;
  float top = 2 * kPad + sure.y, bottom = 2 * kPad + close.y;
  rt->anchorMin = {0, 0}, rt->anchorMax = {1, 1}, rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = {-2 * kPad, -(top + bottom)};
  rt->anchoredPosition = {0, (bottom - top) * 0.5f};
  rt->ForceUpdate();
  constexpr Vec2 kCell{340, 380};  // an entry (300 x 340) and its margin
  float inner = canvas.x - 2 * kPad;
  float cellScale = std::min(scale, inner / (3 * kCell.x));
  int columns = std::max(1, static_cast<int>(inner / (kCell.x * cellScale) + 1e-3f));
  w.scrollList->SetGrid(columns, {kCell.x * cellScale, kCell.y * cellScale}, cellScale);
}

void LayOutFrame(EditorTransformBorder& f, Vec2 canvas) {
  bool side = IsLandscape(canvas);
  float scale = PanelScale(canvas);
  // Portrait: the property panels start below the toggle's row; landscape:
  // at the top of the right-hand column the palette leaves while selected.
  float controls = ControlScale(canvas);
  float top = side ? kPad : PanelHeight(canvas) + kPad + kButtonRow * controls + kPad;
  // "Common" sits at the bottom left, above the landscape toggle.
  float bottom = side ? kPad + kButtonRow * controls + kPad : kPad;
  float commonHeight = 0;
  if (Node* common = Utils::FindNode(f.node(), "Common")) {
    auto* rt = common->GetComponent<ui::RectTransform>();
    if (rt) {
      commonHeight = rt->sizeDelta.y * scale;
      rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
      rt->anchoredPosition = {kPad, bottom};
    }
    common->SetLocalScale({scale, scale, 1});
  }
  Rect target = f.moveBorderImg ? f.moveBorderImg->ScreenRect() : Rect{};
  for (Node* n : {f.otherTrans, f.cubeMoveTrans}) {
    auto* rt = n ? n->GetComponent<ui::RectTransform>() : nullptr;
    if (!rt) continue;
    n->SetLocalScale({scale, scale, 1});
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->anchoredPosition = {-kPad, -top};
    rt->ForceUpdate();
    if (side || !f.target || !Overlaps(rt->ScreenRect(), target)) continue;
    // A tall portrait window has room below as well: a panel that would hide
    // the selected object goes down to just above "Common", unless it hides
    // it there too.
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 0};
    rt->anchoredPosition = {-kPad, bottom + commonHeight + kPad};
    rt->ForceUpdate();
    if (!Overlaps(rt->ScreenRect(), target)) continue;
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->anchoredPosition = {-kPad, -top};
  }
}

}  // namespace bt::EditorLayout
