#include "screens/RenderWeaponView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "screens/RenderTexManager.h"

namespace bt {

Camera* RenderWeaponView::RigCamera() const {
  Node* rig = render.Get();
  return rig ? rig->GetComponentInChildren<Camera>(true) : nullptr;
}

void RenderWeaponView::Init(Node* rig, int32_t slot, float cameraSize) {
  render = WeakRef<Node>(rig);
  pos = slot;
  auto* image = node()->GetComponent<ui::RawImage>();
  image_ = WeakRef<ui::RawImage>(image);
  Camera* cam = RigCamera();
  if (!cam) Log::Error("<color=red>RenderWeaponView: the preview rig " + (rig ? rig->name : std::string("?")) +
                       " has no camera</color>");
  if (!image) Log::Error("<color=red>RenderWeaponView: " + node()->name + " has no RawImage to show the preview</color>");

  // Twice the image's size keeps the preview sharp on dense screens; the
  // engine's targets hold colour only (8-bit RGBA), so a preview has no depth
  // buffer to ask for.
  Rect r = image ? image->rectTransform()->rect() : Rect{0, 0, 64, 64};
  int w = std::max(1, static_cast<int>(std::lround(r.width * 2)));
  int h = std::max(1, static_cast<int>(std::lround(r.height * 2)));
  texture_ = RenderTexture::Create(w, h);
  if (cam) {
    cam->targetTexture = texture_;
    if (cameraSize > 0) cam->orthographicSize = cameraSize;
  }
  if (image) image->texture = texture_;
}

void RenderWeaponView::OnDestroy() {
  RenderTexManager::AddNullPos(pos);
  // Release the texture: nothing may keep drawing into or from it.
  if (Camera* cam = RigCamera(); cam && cam->targetTexture == texture_) cam->targetTexture = nullptr;
  if (ui::RawImage* image = image_.Get(); image && image->texture == texture_) image->texture = nullptr;
  texture_.reset();
  if (Node* rig = render.Get()) Engine::Destroy(rig);
  render.Reset();
}

}  // namespace bt
