#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace bt::ui {

TextStyle Text::StyleAt(int size) const {
  TextStyle s;
  s.size = static_cast<float>(size);
  s.SetAnchor(alignment);
  s.wrap = wrap;
  s.richText = richText;
  s.lineSpacing = lineSpacing;
  return s;
}

int Text::FitSize(DrawContext& ctx, Rect r, float scale) {
  if (!resizeTextForBestFit) return fontSize;
  // Measuring is cached by the text drawer, but the search itself only
  // reruns when the text, the rect or the limits change.
  int limits = resizeTextMinSize * 4096 + resizeTextMaxSize;
  if (fitText_ == text && fitRect_ == Vec2{r.width, r.height} && fitFor_ == limits) return fitSize_;
  int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize), best = lo;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    Vec2 sz = ctx.MeasureText(text, StyleAt(mid), wrap ? r.width : 0, scale);
    if (sz.x <= r.width + 0.5f && sz.y <= r.height + 0.5f) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  fitText_ = text;
  fitRect_ = {r.width, r.height};
  fitFor_ = limits;
  fitSize_ = best;
  return best;
}

Vec2 Text::PreferredSize(DrawContext& ctx) {
  // Called from code at any time: the rect may have changed since the last layout.
  rectTransform()->ForceUpdate();
  Rect r = rectTransform()->LaidOutRect();
  const Affine2& m = node()->WorldMatrix();
  float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  usedSize_ = FitSize(ctx, r, scale);
  return ctx.MeasureText(text, StyleAt(usedSize_), wrap ? r.width : 0, scale);
}

void Text::DrawGraphic(DrawContext& ctx, float groupAlpha) {
  if (text.empty() || fontSize <= 0) return;
  Color c = DrawColor(groupAlpha);
  if (c.a <= 0) return;
  Rect r = rectTransform()->LaidOutRect();
  const Affine2& m = node()->WorldMatrix();
  float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  usedSize_ = FitSize(ctx, r, scale);
  ctx.DrawText(text, StyleAt(usedSize_), m, r, c);
}

}  // namespace bt::ui
