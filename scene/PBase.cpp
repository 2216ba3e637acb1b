/*
 * Fits the main camera so the design width stays visible, then derives the widened corners that
 * positions are tested against. The corners start as constants, can be reset from the settings,
 * and are replaced once a camera is fitted.
 */
#include "scene/PBase.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "level/SceneSetting.h"

namespace bt {

namespace {

Vec3 DesignCorner(float sx, float sy) {
  const SceneSetting& s = SceneSetting::inst();
  float halfH = s.CameraAdjust;
  // With CameraAdjust 20 and a 3:4 design, the halves are 15 x 20 and the corners land at 16 and
  // 21.
  float halfW = halfH * static_cast<float>(s.Width) / static_cast<float>(s.Height);
  return {sx * (halfW + 1), sy * (halfH + 1), 0};
}

}  // namespace

// The design view of the default settings (half size 15 x 20), widened; no
// asset is read before main runs.
Vec3 PBase::ScreenLeftDown{-16, -21, 0};
Vec3 PBase::ScreenRightUp{16, 21, 0};

void PBase::ResetCorners() {
  ScreenLeftDown = DesignCorner(-1, -1);
  ScreenRightUp = DesignCorner(1, 1);
}

void PBase::Awake() {
  if (Engine* engine = Engine::Current()) {
    if (Node* plane = engine->FindWithTagFirst("MetaballPlane"))
      if (auto* r = plane->GetComponent<Renderer>()) r->sortingLayerName = "Water";
  }
  MainCameraAdjust();
}

void PBase::MainCameraAdjust() {
  Camera* cam = Camera::main();
  if (!cam) return;
  const SceneSetting& s = SceneSetting::inst();
  float design = static_cast<float>(s.Width) / static_cast<float>(s.Height);
  float screen = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
  // A screen aspect of 0.5 against a design of 0.75 raises 20 to 30; a wider screen keeps
  // CameraAdjust and shows more at the sides.
  float fitted = design / screen * s.CameraAdjust;
  cam->orthographicSize = std::max(s.CameraAdjust, fitted);

  // Taken after the size is set, because the conversion depends on it.
  Vec3 ld = cam->ScreenToWorldPoint({0, 0, kCornerDepth});
  Vec3 ru = cam->ScreenToWorldPoint(
      {static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), kCornerDepth});
  ScreenLeftDown = {ld.x - 1, ld.y - 1, ld.z};
  ScreenRightUp = {ru.x + 1, ru.y + 1, ru.z};
}

}  // namespace bt
