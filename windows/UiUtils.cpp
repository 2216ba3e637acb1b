#include "windows/UiUtils.h"

#include <random>

#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "windows/WindowFit.h"

namespace bt::Utils {

Vec3 ScreenToLocalPos(Vec2 screen, const Node* parent) {
  Camera* cam = Camera::main();
  if (!cam) {
    Log::Error("ScreenToLocalPos: no main camera (a camera tagged \"MainCamera\")");
    return {screen.x, screen.y, 0};
  }
  float camZ = cam->node()->Position().z;
  Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, -camZ});
  if (!parent) return world;
  Vec2 local = parent->InverseTransformPoint({world.x, world.y});
  float sz = parent->LossyScale().z;
  float z = (world.z - parent->Position().z) / (sz != 0 ? sz : 1);
  return {local.x, local.y, z};
}

int32_t RandomIndex(std::span<const int32_t> weights) {
  // Steps 1–2: r is drawn in thousandths of a weight, as the tables expect.
  int64_t sum = 0;
  for (int32_t w : weights) sum += w > 0 ? w : 0;
  if (sum <= 0) return 0;
  std::uniform_int_distribution<int64_t> pick(0, sum * 1000 - 1);
  int64_t r = pick(Random::Engine());
  // Step 3: the first band [c, c + w) × 1000 that holds r.
  int64_t c = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    int64_t w = weights[i] > 0 ? weights[i] : 0;
    if (c * 1000 <= r && r < (c + w) * 1000) return static_cast<int32_t>(i);
    c += w;
  }
  return 0;
}

bool IsTallScreen() {
  int w = Screen::width();
  return w > 0 && static_cast<float>(Screen::height()) / static_cast<float>(w) > 2.1f;
}

bool TallScreenAdjust(Node* windowRoot) {
  if (!windowRoot) return false;
  // A fitted window keeps the inset itself and follows the screen when it changes shape.
  if (auto* fit = windowRoot->GetComponent<WindowFit>()) {
    fit->tallScreenTopInset = kTallScreenTopInset;
    fit->Apply();
    return IsTallScreen();
  }
  if (!IsTallScreen()) return false;
  auto* rt = windowRoot->GetComponent<ui::RectTransform>();
  if (!rt) {
    Log::Error("TallScreenAdjust: " + windowRoot->Path() + " has no RectTransform");
    return false;
  }
  rt->SetOffsetMax({0, -kTallScreenTopInset});
  return true;
}

}  // namespace bt::Utils
