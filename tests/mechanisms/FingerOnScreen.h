// The hint finger as the player sees it, in screen pixels: the pieces of the
// pointing hand (each drawn picture under "finger/finger", turned with it),
// whether one covers a point, and where its fingertip is.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace bt::test {

/// One drawn piece of the hand: its four corners on the screen, in order round it.
using ScreenQuad = std::array<Vec2, 4>;

inline std::vector<ScreenQuad> HandPieces(Node* picture) {
  std::vector<ScreenQuad> out;
  if (!picture) return out;
  for (ui::Image* image : picture->GetComponentsInChildren<ui::Image>()) {
    auto* rt = image->node()->GetComponent<ui::RectTransform>();
    ui::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas) continue;
    ScreenQuad q{};
    auto corners = rt->GetWorldCorners();
    for (size_t i = 0; i < 4; ++i) q[i] = canvas->WorldToScreen(corners[i]);
    out.push_back(q);
  }
  return out;
}

inline bool QuadContains(const ScreenQuad& q, Vec2 p) {
  bool pos = false, neg = false;
  for (size_t i = 0; i < 4; ++i) {
    Vec2 a = q[i], b = q[(i + 1) % 4];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    pos |= cross > 0;
    neg |= cross < 0;
  }
  return !(pos && neg);
}

/// True when some piece of the hand covers the screen point.
inline bool HandCovers(Node* picture, Vec2 screen) {
  for (const ScreenQuad& q : HandPieces(picture))
    if (QuadContains(q, screen)) return true;
  return false;
}

/// The box round every piece of the hand, screen pixels.
inline Rect HandBox(Node* picture) {
  auto pieces = HandPieces(picture);
  if (pieces.empty()) return {};
  float x0 = pieces[0][0].x, y0 = pieces[0][0].y, x1 = x0, y1 = y0;
  for (const ScreenQuad& q : pieces)
    for (Vec2 v : q) x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace bt::test
