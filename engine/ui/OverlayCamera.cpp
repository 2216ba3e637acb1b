/*
 * Holds the overlay camera through a weak reference, so Get gives null once it is gone or about to
 * be destroyed and Ensure then builds another.
 */
#include "engine/ui/OverlayCamera.h"

#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

namespace bt::ui {

namespace {
WeakRef<Camera>& Slot() {
  static WeakRef<Camera> cam;
  return cam;
}
}  // namespace

Camera* OverlayCamera::Get() {
  Camera* c = Slot().Get();
  return c && !c->IsDestroyPending() ? c : nullptr;
}

Camera* OverlayCamera::Ensure() {
  if (Camera* c = Get()) return c;
  Node* n = Node::Create("UIOverlayCamera");
  n->DontDestroyOnLoad();
  auto* cam = n->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::Depth;
  cam->depth = kDepth;
  cam->cullingMask = 0;
  // Stored before Fit, which finds the camera through Get.
  Slot() = cam;
  Fit(0);
  return cam;
}

void OverlayCamera::Fit(uint32_t layerMask) {
  Camera* cam = Get();
  if (!cam) return;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  cam->cullingMask = layerMask;
  cam->orthographicSize = h * 0.5f;
  // The camera sits at the view's centre: on a 1920×1080 screen that is (-99040, -99460), which
  // puts the lower-left corner on kOrigin.
  Vec3 want{kOrigin.x + w * 0.5f, kOrigin.y + h * 0.5f, -1000};
  if (!(cam->node()->Position() == want)) cam->node()->SetPosition(want);
}

}  // namespace bt::ui
