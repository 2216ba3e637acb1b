#include "screens/LevelPicture.h"

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"

namespace bt {

namespace {
struct Slot {
  std::shared_ptr<RenderTexture> picture;  // reused from level to level
  uint64_t device = 0;                     // device generation it was drawn on
  bool taken = false;
};
Slot& TheSlot() {
  static Slot slot;
  return slot;
}
}  // namespace

void LevelPicture::Capture() {
  Camera* cam = Camera::main();
  if (!cam) return;
  Slot& s = TheSlot();
  if (!s.picture) s.picture = std::make_shared<RenderTexture>(Screen::width(), Screen::height(), "level picture");
  s.picture->Resize(Screen::width(), Screen::height());
  if (!s.picture->Handle()) return;
  std::shared_ptr<RenderTexture> previous = cam->targetTexture;
  cam->targetTexture = s.picture;
  RenderSystem::Get().RenderCamera(*cam);
  cam->targetTexture = previous;
  s.device = RenderDevice::Generation();
  s.taken = true;
}

std::shared_ptr<RenderTexture> LevelPicture::Last() {
  const Slot& s = TheSlot();
  // A picture from an earlier device has lost its pixels.
  return s.taken && s.device == RenderDevice::Generation() ? s.picture : nullptr;
}

void LevelPicture::Clear() { TheSlot().taken = false; }

void LevelPictureBehind::Awake() {
  auto* image = node()->GetComponent<ui::RawImage>();
  std::shared_ptr<RenderTexture> picture = LevelPicture::Last();
  if (!image || !picture) {
    node()->SetActive(false);
    return;
  }
  image->texture = picture;
}

}  // namespace bt
