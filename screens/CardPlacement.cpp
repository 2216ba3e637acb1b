/*
 * Slides a result card vertically off the focus rectangle. Bind records the parts' home heights
 * and the card's extent; Apply works out one shared offset from those homes and writes it to each
 * part, so it can run every frame.
 */
#include "screens/CardPlacement.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/LevelPicture.h"

namespace bt {

void CardPlacement::Bind(Node* window, std::vector<Node*> parts, float top, float bottom) {
  window_ = window;
  parts_.clear();
  homeY_.clear();
  for (Node* n : parts) {
    auto* rt = n ? n->GetComponent<ui::RectTransform>() : nullptr;
    // Skipping such parts keeps parts_ and homeY_ aligned by index and lets Apply use the
    // component unchecked.
    if (!rt) continue;
    parts_.push_back(n);
    homeY_.push_back(rt->anchoredPosition.y);
  }
  top_ = top;
  bottom_ = bottom;
}

void CardPlacement::BindPanel(Node* window, Node* panel, std::vector<Node*> parts) {
  auto* rt = panel ? panel->GetComponent<ui::RectTransform>() : nullptr;
  if (!rt) return;
  Node* header = panel->FindChild("Header");
  auto* hrt = header ? header->GetComponent<ui::RectTransform>() : nullptr;
  const float overhang = hrt ? hrt->sizeDelta.y * 0.5f : 0;
  parts.insert(parts.begin(), panel);
  Bind(window, std::move(parts), rt->anchoredPosition.y + rt->sizeDelta.y * 0.5f + overhang,
       rt->anchoredPosition.y - rt->sizeDelta.y * 0.5f);
}

void CardPlacement::Apply() {
  auto* rt = window_ ? window_->GetComponent<ui::RectTransform>() : nullptr;
  if (!rt || parts_.empty()) return;
  const Rect w = rt->rect();
  // How far the card may move: its header under the top bar, its foot on the window.
  const float up = w.yMax() - kTopReserved - top_, down = w.y + kMargin - bottom_;
  float dy = 0;
  // When up < down the card is taller than the free height, and it keeps its template place.
  if (std::optional<Rect> seen = LevelPicture::Focus(); seen && up >= down) {
    ui::Canvas* canvas = rt->canvas();
    Camera* cam = canvas ? canvas->EventCamera() : nullptr;
    Vec2 a, b;
    rt->ScreenPointToLocal({seen->x, seen->y}, cam, a);
    rt->ScreenPointToLocal({seen->xMax(), seen->yMax()}, cam, b);
    const float fx0 = std::min(a.x, b.x), fx1 = std::max(a.x, b.x);
    const float fy0 = std::min(a.y, b.y) - kMargin, fy1 = std::max(a.y, b.y) + kMargin;
    float half = 0;
    for (Node* n : parts_) half = std::max(half, n->GetComponent<ui::RectTransform>()->rect().width * 0.5f);
    // The card counts as centred on x = 0 and as wide as its widest part; a focus wholly to one
    // side needs no move.
    const bool besideIt = fx1 < -half || fx0 > half;
    auto clear = [&](float d) { return besideIt || bottom_ + d >= fy1 || top_ + d <= fy0; };
    // For a card from -300 to 300 and a padded focus from -100 to 200, over is 500 and under is
    // -400, so the card moves down 400 if down allows it.
    const float over = fy1 - bottom_, under = fy0 - top_;  // just above it, just below it
    if (!clear(0)) {
      std::optional<float> best;
      for (float d : {over, under})
        if (d <= up && d >= down && (!best || std::fabs(d) < std::fabs(*best))) best = d;
      // Neither fits: as far from the Duck as the window allows.
      const float middle = (top_ + bottom_) * 0.5f, duck = (fy0 + fy1) * 0.5f;
      dy = best ? *best : (duck < middle ? up : down);
    }
  }
  // The range is stretched to include 0, so a card whose template place already breaks a limit is
  // not forced to move.
  dy = std::clamp(dy, std::min(0.0f, down), std::max(0.0f, up));
  offset_ = dy;
  for (size_t i = 0; i < parts_.size(); ++i) {
    auto* prt = parts_[i]->GetComponent<ui::RectTransform>();
    // Set from the home height, not added to the current one, so repeated calls do not drift.
    if (prt->anchoredPosition.y != homeY_[i] + dy) prt->anchoredPosition.y = homeY_[i] + dy;
  }
}

}  // namespace bt
