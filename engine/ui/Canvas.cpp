/*
 * Lays out, orders and draws trees of UI nodes. Enabled canvases sit in one static registry;
 * UpdateAllLayouts walks it, and a root canvas first sets its own rect and transform in DriveRoot
 * before the nodes below are placed from it. Draw repeats that layout and then descends the tree,
 * handing alpha and clip rect from parent to child. SortedForEvents lists the same canvases front
 * to back for raycasts. Which camera shows a nested canvas is decided by its root canvas.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/OverlayCamera.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace bt::ui {

namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> all;
  return all;
}

// The tolerance is absolute up to magnitude 1 and relative beyond it: 0.0005 matches 0, and 2000
// matches 2001.5 because about 2 is allowed there.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-3f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b))); }

bool SameMatrix(const Affine2& x, const Affine2& y) {
  return Near(x.a, y.a) && Near(x.b, y.b) && Near(x.c, y.c) && Near(x.d, y.d) && Near(x.tx, y.tx) && Near(x.ty, y.ty);
}

// Rects that do not overlap give a zero size, never a negative one: x spans 0..10 and 20..30 give
// x 20 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The world rectangle of a laid-out rect (axis-aligned bounds).
Rect WorldBounds(const Node* n, const Rect& r) {
  const Affine2& m = n->WorldMatrix();
  // All four corners are needed because under rotation any of them can be the extreme one. A
  // rotated rect therefore clips by its larger upright box.
  Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.y})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

template <class T>
T* EnabledOn(const Node* n) {
  for (auto& c : n->Components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->Enabled() && !t->IsDestroyPending()) return t;
  return nullptr;
}
}  // namespace

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

Canvas::~Canvas() { std::erase(Registry(), this); }

void Canvas::Awake() {
  if (!node()->GetComponent<RectTransform>()) node()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  auto& r = Registry();
  // Appending keeps the registry in enabling order, which SortedForEvents uses to break ties.
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
  // Every canvas needs the pointer-event system; overlays need their camera.
  EventSystem::Get();
  if (renderMode != RenderMode::WorldSpace) OverlayCamera::Ensure();
  UpdateAllLayouts();
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

bool Canvas::IsRootCanvas() const {
  Node* p = node() ? node()->Parent() : nullptr;
  for (; p; p = p->Parent())
    if (EnabledOn<Canvas>(p)) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  // Climbs one enabled canvas at a time; disabled ones on the way are passed over as if they were
  // absent.
  while (!c->IsRootCanvas()) {
    Canvas* up = nullptr;
    for (Node* p = c->node()->Parent(); p && !up; p = p->Parent()) up = EnabledOn<Canvas>(p);
    if (!up) break;
    c = up;
  }
  return const_cast<Canvas*>(c);
}

Camera* Canvas::EventCamera() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (Camera* c = root->worldCamera.Get()) return c;
  // A screen-space camera canvas without a camera gets null here, so its points are converted as
  // on an overlay.
  return root->renderMode == RenderMode::WorldSpace ? Camera::main() : nullptr;
}

Vec2 Canvas::ScreenToWorld(Vec2 screen) const { return RectTransform::ScreenToWorld(screen, EventCamera()); }

Vec2 Canvas::WorldToScreen(Vec2 world) const {
  Camera* cam = EventCamera();
  return cam ? cam->WorldToScreenPoint({world.x, world.y, 0}).xy() : world - OverlayCamera::kOrigin;
}

void Canvas::DriveRoot() {
  auto* rt = node()->GetComponent<RectTransform>();
  if (!rt || renderMode == RenderMode::WorldSpace) {
    if (rt) rt->drivenByCanvas_ = false;
    return;
  }
  Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
  float pw = static_cast<float>(cam ? cam->pixelWidth() : Screen::width());
  float ph = static_cast<float>(cam ? cam->pixelHeight() : Screen::height());
  if (auto* scaler = node()->GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
    scaleFactor = scaler->FactorFor(pw, ph);
  // The factor divides the pixel size below, so zero or a negative value is replaced by 1.
  if (scaleFactor <= 0) scaleFactor = 1;

  // 1. The rect: the target's pixels in canvas units, centred on the node.
  rt->drivenByCanvas_ = true;
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {};
  rt->sizeDelta = {pw / scaleFactor, ph / scaleFactor};

  // 2. The placement: one canvas unit = scaleFactor pixels on the target.
  Vec3 pos;
  float rot = 0, worldScale = scaleFactor;
  if (cam) {
    Vec3 cp = cam->node()->Position();
    pos = {cp.x, cp.y, cp.z + planeDistance};
    rot = cam->node()->Rotation();
    // The view is 2 * orthographicSize world units tall over ph pixels. With size 5, ph 1000 and
    // scaleFactor 2, one canvas unit is 2 * 10 / 1000 = 0.02 world units.
    worldScale = scaleFactor * 2.0f * cam->orthographicSize / ph;
  } else {
    pos = {OverlayCamera::kOrigin.x + pw * 0.5f, OverlayCamera::kOrigin.y + ph * 0.5f, 0};
  }
  Node* n = node();
  // Position, rotation and scale are written only when they differ, so repeated layouts of an
  // unchanged canvas leave its transform alone.
  if (!(n->Position() == pos)) n->SetPosition(pos);
  if (std::fabs(Mathf::DeltaAngle(n->Rotation(), rot)) > 1e-4f) n->SetRotation(rot);
  Vec3 ps = n->Parent() ? n->Parent()->LossyScale() : Vec3{1, 1, 1};
  // The parent's scale is divided out: a world scale of 3 under a parent scaled by 2 needs a local
  // 1.5. A zero parent scale counts as 1 to avoid dividing by zero.
  Vec3 want{worldScale / (ps.x != 0 ? ps.x : 1), worldScale / (ps.y != 0 ? ps.y : 1), 1};
  if (!(n->LocalScale() == want)) n->SetLocalScale(want);
}

void Canvas::UpdateLayout() {
  if (!node() || !node()->ActiveInHierarchy()) return;
  // The root's own rect has to be set before the tree below is placed from it.
  if (IsRootCanvas()) DriveRoot();
  auto* rt = node()->GetComponent<RectTransform>();
  RectTransform* parent = rt ? rt->Parent() : nullptr;
  RectTransform::LayoutTree(node(), parent ? parent->LaidOutRect() : Rect{}, parent != nullptr);
}

void Canvas::UpdateAllLayouts() {
  uint32_t overlayLayers = 0;
  bool anyOverlay = false;
  for (Canvas* c : Registry()) {
    if (!c->IsActiveAndEnabled() || !c->DrawsItself() || c->IsDestroyPending()) continue;
    const Canvas* root = c->rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay ||
        (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera)) {
      // The layer is wrapped to 0..31, since shifting a 32-bit value further is undefined. Layer 5
      // adds 0x20 to the mask.
      overlayLayers |= 1u << (c->node()->layer & 31);
      anyOverlay = true;
    }
    if (c->IsRootCanvas()) c->UpdateLayout();  // nested ones are laid out by their root
  }
  if (anyOverlay) OverlayCamera::Ensure();
  OverlayCamera::Fit(overlayLayers);
}

void Canvas::SortedForEvents(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : Registry())
    if (c->IsActiveAndEnabled() && !c->IsDestroyPending() && c->DrawsItself()) out.push_back(c);
  auto key = [](const Canvas* c, float& depth, int& layer, int& order) {
    const Canvas* root = c->rootCanvas();
    Camera* cam = root->renderMode == RenderMode::ScreenSpaceOverlay ? nullptr : root->worldCamera.Get();
    depth = cam ? cam->depth : OverlayCamera::kDepth;
    layer = c->SortingLayerIndex();
    order = c->sortingOrder;
  };
  // Topmost first; among equals the one enabled last was drawn last.
  std::reverse(out.begin(), out.end());
  // Equal keys give false both ways, so the insertion sort leaves ties in the reversed enabling
  // order made above.
  auto before = [&](const Canvas* a, const Canvas* b) {
    float da, db;
    int la, lb, oa, ob;
    key(a, da, la, oa);
    key(b, db, lb, ob);
    if (da != db) return da > db;
    if (la != lb) return la > lb;
    return oa > ob;
  };
  // A stable insertion sort: there are few canvases, and std::stable_sort
  // would take a heap buffer on every pointer event check (each frame).
  for (size_t i = 1; i < out.size(); ++i) {
    // Orders 1, 3, 2 become 3, 1, 2 and then 3, 2, 1: each canvas moves left only past those it
    // must precede.
    Canvas* c = out[i];
    size_t j = i;
    for (; j > 0 && before(c, out[j - 1]); --j) out[j] = out[j - 1];
    out[j] = c;
  }
}

bool Canvas::DrawnByThisCamera(const DrawContext& ctx) const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::WorldSpace) return true;
  Camera* cam = root->renderMode == RenderMode::ScreenSpaceCamera ? root->worldCamera.Get() : nullptr;
  if (!cam) cam = OverlayCamera::Get();
  if (!cam) return false;
  // The camera is recognised by target size and matrix within the tolerance of Near, so another
  // camera with the same view passes too.
  return ctx.targetWidth() == cam->pixelWidth() && ctx.targetHeight() == cam->pixelHeight() &&
         SameMatrix(ctx.WorldToPixel(), cam->WorldToPixelMatrix());
}

void Canvas::Draw(DrawContext& ctx) {
  if (!DrawsItself() || !DrawnByThisCamera(ctx)) return;
  // Laying out again here follows a camera that moved since the last UpdateAllLayouts. It starts
  // at the root because a nested canvas takes its rects from there.
  rootCanvas()->UpdateLayout();
  DrawTree(ctx, node(), 1.0f, nullptr, true);
  // The clip rect stays in the context and would otherwise cut whatever is drawn next.
  ctx.SetClipRect(std::nullopt);
}

void Canvas::DrawTree(DrawContext& ctx, Node* n, float alpha, const Rect* clip, bool isRoot) {
  if (!n->ActiveInHierarchy() || n->IsDestroyPending()) return;
  if (!isRoot)
    if (Canvas* c = EnabledOn<Canvas>(n); c && c->overrideSorting) return;  // it draws itself
  // Groups multiply on the way down: 0.5 inside 0.5 draws at 0.25, but at 0.5 when the inner group
  // ignores its parents.
  if (auto* g = EnabledOn<CanvasGroup>(n)) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
  if (alpha <= 0.001f) return;

  auto* rt = n->GetComponent<RectTransform>();
  Mask* mask = EnabledOn<Mask>(n);
  bool drawOwn = !mask || mask->showMaskGraphic;
  if (drawOwn) {
    bool clipSet = false;
    for (auto& comp : n->Components()) {
      auto* g = dynamic_cast<Graphic*>(comp.get());
      if (!g || !g->Enabled() || g->IsDestroyPending()) continue;
      // The context may still hold another node's clip, so a node sets its own before its first
      // graphic; nodes without an enabled graphic skip the call.
      if (!clipSet) {
        ctx.SetClipRect(clip ? std::optional<Rect>(*clip) : std::nullopt);
        clipSet = true;
      }
      g->DrawGraphic(ctx, alpha);
    }
  }
  // The node's own graphics used the clip from above; only its children get the narrower one.
  // childClip lives in this call, so the pointer stays valid throughout the recursion.
  Rect childClip{};
  const Rect* pass = clip;
  if (rt && (mask || EnabledOn<RectMask2D>(n))) {
    childClip = WorldBounds(n, rt->LaidOutRect());
    if (clip) childClip = Intersect(childClip, *clip);
    if (childClip.width <= 0 || childClip.height <= 0) return;  // nothing below can show
    pass = &childClip;
  }
  for (size_t i = 0; i < n->ChildCount(); ++i) DrawTree(ctx, n->GetChild(i), alpha, pass, false);
}

}  // namespace bt::ui
