/*
 * Registers enabled cameras with the render system and converts between world, screen and viewport
 * coordinates. The conversions all go through WorldToPixelMatrix, whose pixel y runs down from the
 * top; the screen functions flip y so that their origin is at the bottom-left.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"

namespace bt {

void Camera::OnEnable() { RenderSystem::Get().AddCamera(this); }
// Uses Find rather than Get, so disabling a camera when there is no render system does nothing.
void Camera::OnDisable() {
  if (auto* rs = RenderSystem::Find()) rs->RemoveCamera(this);
}

Camera* Camera::main() {
  auto* rs = RenderSystem::Find();
  if (!rs) return nullptr;
  for (Camera* c : rs->Cameras())
    if (c->node()->tag == "MainCamera" && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  auto* rs = RenderSystem::Find();
  return rs ? rs->SortedCameras() : std::vector<Camera*>{};
}

// At least 1, so aspect and the viewport divisions never divide by zero.
int Camera::pixelWidth() const { return std::max(1, targetTexture ? targetTexture->width() : Screen::width()); }
int Camera::pixelHeight() const { return std::max(1, targetTexture ? targetTexture->height() : Screen::height()); }

Affine2 Camera::WorldToPixelMatrix() const {
  const float W = static_cast<float>(pixelWidth()), H = static_cast<float>(pixelHeight());
  // Pixels per world unit: a target 600 pixels high with orthographicSize 5 gives 600 / 10 = 60.
  // The floor keeps a zero or negative size from breaking the division.
  const float k = H / (2.0f * std::max(orthographicSize, 1e-6f));
  Vec2 p = node()->Position().xy();
  // Pixel = centre + k × (inverse camera rotation of the offset), y flipped.
  Affine2 viewRot = Affine2::TRS({0, 0}, -node()->Rotation(), {1, 1});
  Affine2 toPixels{k, 0, 0, -k, W * 0.5f, H * 0.5f};
  Affine2 shift{1, 0, 0, 1, -p.x, -p.y};
  // The rightmost applies first: shift, unrotate, then scale and centre.
  return toPixels * viewRot * shift;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec2 px = WorldToPixelMatrix().Apply(world.xy());
  return {px.x, static_cast<float>(pixelHeight()) - px.y, world.z - node()->Position().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 px{screen.x, static_cast<float>(pixelHeight()) - screen.y};
  Vec2 w = WorldToPixelMatrix().Inverse().Apply(px);
  return {w.x, w.y, node()->Position().z + screen.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 s = WorldToScreenPoint(world);
  return {s.x / pixelWidth(), s.y / pixelHeight(), s.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  return ScreenToWorldPoint({v.x * pixelWidth(), v.y * pixelHeight(), v.z});
}

void Camera::Render() { RenderSystem::Get().RenderCamera(*this); }

}  // namespace bt
