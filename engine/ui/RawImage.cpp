/*
 * Draws one quad over the laid-out rect, or nothing when the rect is empty or the colour fully
 * transparent.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace bt::ui {

void RawImage::DrawGraphic(DrawContext& ctx, float groupAlpha) {
  Rect r = rectTransform()->LaidOutRect();
  Color c = DrawColor(groupAlpha);
  if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
  ctx.DrawQuad(texture.get(), node()->WorldMatrix(), r, c, uvRect);
}

}  // namespace bt::ui
