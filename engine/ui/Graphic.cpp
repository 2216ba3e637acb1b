/*
 * Gives graphics their shared basics: a cached rect made on demand, canvas lookup, colour mixing
 * and a rectangular hit test.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace bt::ui {

void Graphic::Awake() { rectTransform(); }

RectTransform* Graphic::rectTransform() {
  // The cache is dropped once its component is pending destruction; the lookup below then
  // refreshes it, adding a RectTransform if none is found.
  if (RectTransform* r = rt_.Get(); r && !r->IsDestroyPending()) return r;
  RectTransform* r = node()->GetComponent<RectTransform>();
  if (!r) r = node()->AddComponent<RectTransform>();
  rt_ = r;
  return r;
}

Canvas* Graphic::canvas() const { return node() ? node()->GetComponentInParent<Canvas>() : nullptr; }

Color Graphic::DrawColor(float groupAlpha) const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * fadeAlpha_ * groupAlpha};
}

bool Graphic::HitsLocalPoint(Vec2 local) const {
  // The const_cast is needed because fetching the rect may fill the cache or add a component.
  auto* rt = const_cast<Graphic*>(this)->rectTransform();
  return rt->LaidOutRect().Contains(local);
}

}  // namespace bt::ui
