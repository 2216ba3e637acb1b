#include "windows/WindowFit.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "level/Seams.h"
#include "windows/UiUtils.h"

namespace bt {

void WindowFit::Apply() {
  auto* rt = node()->GetComponent<ui::RectTransform>();
  ui::RectTransform* parent = rt ? rt->Parent() : nullptr;
  if (!parent) return;
  parent->ForceUpdate();
  Rect p = parent->LaidOutRect();
  if (p.width <= 0 || p.height <= 0) return;

  // The free area inside the parent, in the parent's units.
  float bottom = 0, top = 0;
  if (const auto& banner = Seams::Get().screens.bannerStrip; avoidBanner && banner) {
    BannerStrip strip = banner();
    ui::Canvas* canvas = rt->canvas();
    float unitsPerPixel = canvas && canvas->scaleFactor > 0 ? 1.0f / canvas->scaleFactor : 1.0f;
    float units = std::max(0.0f, strip.pixels) * unitsPerPixel;
    (strip.top ? top : bottom) = units;
  }
  if (Utils::IsTallScreen()) top += tallScreenTopInset;
  // Never squeeze the free area to nothing, whatever the banner claims.
  float claimed = bottom + top, most = p.height * 0.5f;
  if (claimed > most) {
    bottom *= most / claimed;
    top *= most / claimed;
  }
  float freeH = p.height - bottom - top;

  float k = std::min({1.0f, p.width / kDesign.x, freeH / kDesign.y});
  scale_ = k;
  // Stretched over the parent, centred on the free area, sized so that
  // drawn at k it covers exactly that area.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = {p.width / k - p.width, freeH / k - p.height};
  rt->anchoredPosition = {0, (bottom - top) * 0.5f};
  Vec3 s = node()->LocalScale();
  if (s.x != k || s.y != k) node()->SetLocalScale({k, k, s.z});
}

}  // namespace bt
