#include "screens/LevelPicture.h"

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "level/LevelStage.h"
#include "mechanisms/hints/HintObj.h"
#include "water/Bathtub.h"
#include "water/Duck.h"

namespace bt {

namespace {
struct Slot {
  std::shared_ptr<RenderTexture> picture;  // reused from level to level
  uint64_t device = 0;                     // device generation it was drawn on
  bool taken = false;
  std::optional<Rect> focus;
};
Slot& TheSlot() {
  static Slot slot;
  return slot;
}

// Grows `box` by what the object's shown sprites cover on the screen.
void AddOnScreen(const Camera& cam, Node* object, std::optional<Rect>& box) {
  for (auto* sr : object->GetComponentsInChildren<SpriteRenderer>()) {
    if (!sr->Enabled() || !sr->sprite) continue;
    Rect local = sr->LocalBounds();
    const Affine2& m = sr->node()->WorldMatrix();
    for (Vec2 c : {Vec2{local.x, local.y}, Vec2{local.xMax(), local.y}, Vec2{local.x, local.yMax()},
                   Vec2{local.xMax(), local.yMax()}}) {
      Vec2 w = m.Apply(c);
      Vec3 s = cam.WorldToScreenPoint({w.x, w.y, 0});
      if (!box) {
        box = Rect{s.x, s.y, 0, 0};
        continue;
      }
      float x0 = std::min(box->x, s.x), y0 = std::min(box->y, s.y);
      float x1 = std::max(box->xMax(), s.x), y1 = std::max(box->yMax(), s.y);
      box = Rect{x0, y0, x1 - x0, y1 - y0};
    }
  }
}
}  // namespace

void LevelPicture::Capture() {
  Camera* cam = Camera::main();
  if (!cam) return;
  Slot& s = TheSlot();
  if (!s.picture) s.picture = std::make_shared<RenderTexture>(Screen::width(), Screen::height(), "level picture");
  s.picture->Resize(Screen::width(), Screen::height());
  if (!s.picture->Handle()) return;

  // The tutorial boards step aside for the picture; the Duck and its tub are
  // where the card must not go.
  std::vector<Renderer*> hidden;
  s.focus.reset();
  if (LevelStage* stage = LevelStage::CurStageInst) {
    for (const WeakRef<Primitives>& ref : stage->loadedObj) {
      Primitives* obj = ref.Get();
      if (!obj || !obj->node()->ActiveInHierarchy()) continue;
      if (dynamic_cast<HintObj*>(obj)) {
        for (auto* r : obj->node()->GetComponentsInChildren<Renderer>())
          if (r->Enabled()) {
            r->SetEnabled(false);
            hidden.push_back(r);
          }
      } else if (dynamic_cast<Duck*>(obj) || dynamic_cast<Bathtub*>(obj)) {
        AddOnScreen(*cam, obj->node(), s.focus);
      }
    }
  }
  std::shared_ptr<RenderTexture> previous = cam->targetTexture;
  cam->targetTexture = s.picture;
  RenderSystem::Get().RenderCamera(*cam);
  cam->targetTexture = previous;
  for (Renderer* r : hidden) r->SetEnabled(true);
  s.device = RenderDevice::Generation();
  s.taken = true;
}

std::shared_ptr<RenderTexture> LevelPicture::Last() {
  const Slot& s = TheSlot();
  // A picture from an earlier device has lost its pixels.
  return s.taken && s.device == RenderDevice::Generation() ? s.picture : nullptr;
}

std::optional<Rect> LevelPicture::Focus() { return Last() ? TheSlot().focus : std::nullopt; }

void LevelPicture::Clear() {
  TheSlot().taken = false;
  TheSlot().focus.reset();
}

void LevelPictureBehind::Awake() {
  auto* image = node()->GetComponent<ui::RawImage>();
  std::shared_ptr<RenderTexture> picture = LevelPicture::Last();
  if (!image || !picture) {
    node()->SetActive(false);
    return;
  }
  image->texture = picture;
  CoverScreen();
}

void LevelPictureBehind::LateUpdate() { CoverScreen(); }

// The picture is of the whole screen; stretched over a window that stops at
// the banner it would be squeezed, and the level would not line up with the
// Duck the player saw. So it covers the canvas's rect, whatever the window's.
void LevelPictureBehind::CoverScreen() {
  auto* rt = node()->GetComponent<ui::RectTransform>();
  ui::RectTransform* parent = rt ? rt->Parent() : nullptr;
  if (!parent) return;
  ui::RectTransform* screen = parent;  // the root canvas: the whole screen
  while (ui::RectTransform* up = screen->Parent()) screen = up;
  if (screen == parent) return;
  auto corners = screen->GetWorldCorners();
  Vec2 lo = parent->WorldToLocal(corners[0]), hi = parent->WorldToLocal(corners[2]);
  Rect p = parent->rect();
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = {hi.x - lo.x, hi.y - lo.y};
  rt->anchoredPosition = Vec2{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f} - p.center();
}

}  // namespace bt
