/*
 * Turns anchors, pivot, position and size into a rect around the pivot and a local position for
 * the node. LayoutTree and ForceUpdate both place parents before children and do the work in
 * ApplyFrom, which stores laidOut_ and moves the node. rect() instead works the size out afresh up
 * the chain of parents, so after a field changes it can differ from laidOut_ until layout runs
 * again.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OverlayCamera.h"

namespace bt::ui {

void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 d = v - offsetMin();
  // Moves the lower-left corner by d and leaves the upper-right one in place. With pivot 0.5, size
  // 100 and d.x 10, the size becomes 90 and the position moves by 5, so the right edge stays at 5
  // + 45 = 50.
  sizeDelta -= d;
  anchoredPosition += Vec2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 d = v - offsetMax();
  sizeDelta += d;
  anchoredPosition += Vec2{d.x * pivot.x, d.y * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Vec2 size) {
  Rect p = ParentRect();
  Vec2 span{(anchorMax.x - anchorMin.x) * p.width, (anchorMax.y - anchorMin.y) * p.height};
  // The anchors already supply the span: over a parent 200 wide with anchors 0 and 1, a width of
  // 150 needs a sizeDelta of -50.
  sizeDelta = size - span;
}

void RectTransform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  sizeDelta = {};
}

RectTransform* RectTransform::Parent() const {
  Node* p = node() ? node()->Parent() : nullptr;
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
  RectTransform* p = Parent();
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
  Rect p = ParentRect();
  Vec2 size{(anchorMax.x - anchorMin.x) * p.width + sizeDelta.x, (anchorMax.y - anchorMin.y) * p.height + sizeDelta.y};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::ApplyFrom(const Rect& p, bool hasParentRect) {
  // Without a parent rect the anchors add nothing and the size is sizeDelta alone.
  Vec2 size{(anchorMax.x - anchorMin.x) * (hasParentRect ? p.width : 0) + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * (hasParentRect ? p.height : 0) + sizeDelta.y};
  laidOut_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  if (drivenByCanvas_) {
    // Still a root canvas? One moved under another canvas is laid out like any rect.
    auto* c = node()->GetComponent<Canvas>();
    if (c && c->Enabled() && c->IsRootCanvas()) return;
    drivenByCanvas_ = false;
  }
  Vec2 local = anchoredPosition;
  if (hasParentRect) {
    // The pivot sits between the two anchor points, at the pivot's fraction.
    Vec2 lo{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
    // With a parent from -100 to 100, anchors 0.25 and 0.75 and pivot 0.5, lo is -50, hi is 50 and
    // the reference point is 0.
    Vec2 hi{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
    local += Vec2{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
  }
  Vec3 cur = node()->LocalPosition();
  // Only real changes touch the node: a move invalidates the subtree's world matrices.
  if (cur.x != local.x || cur.y != local.y) node()->SetLocalPosition({local.x, local.y, cur.z});
}

void RectTransform::ForceUpdate() {
  if (!node()) return;
  // Ancestors first: their placement feeds this node's world corners.
  RectTransform* chain[64];
  int n = 0;
  // Collected from this node upwards, then walked backwards so the topmost comes first. The chain
  // ends at a parent without a RectTransform or after 64 entries.
  for (RectTransform* r = this; r && n < 64; r = r->Parent()) chain[n++] = r;
  for (int i = n - 1; i >= 0; --i) {
    RectTransform* r = chain[i];
    if (Canvas* c = r->node()->GetComponent<Canvas>(); c && c->IsRootCanvas()) c->DriveRoot();
    RectTransform* p = r->Parent();
    r->ApplyFrom(p ? p->laidOut_ : Rect{}, p != nullptr);
  }
}

void RectTransform::LayoutTree(Node* node, const Rect& parentRect, bool hasParentRect) {
  // An inactive subtree is skipped and keeps the rects of its last layout.
  if (!node->ActiveInHierarchy()) return;
  RectTransform* rt = node->GetComponent<RectTransform>();
  Rect own{};
  if (rt) {
    rt->ApplyFrom(parentRect, hasParentRect);
    own = rt->laidOut_;
  }
  // Below a node without a RectTransform the children get no parent rect, so their anchors have no
  // effect.
  for (size_t i = 0; i < node->ChildCount(); ++i) LayoutTree(node->GetChild(i), own, rt != nullptr);
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
  // The call is const to its users, yet it writes laidOut_ and node positions here, so that the
  // world matrix below matches the current fields.
  const_cast<RectTransform*>(this)->ForceUpdate();
  Rect r = rect();
  const Affine2& m = node()->WorldMatrix();
  return {m.Apply({r.x, r.y}), m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.y})};
}

Rect RectTransform::WorldRect() const {
  auto c = GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::ScreenRect() const {
  auto c = GetWorldCorners();
  Canvas* cv = canvas();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vec2 w : c) {
    Vec2 p = cv ? cv->WorldToScreen(w) : w;
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::WorldToLocal(Vec2 world) const { return node()->InverseTransformPoint(world); }

// Screen pixel (100, 50) on an overlay canvas becomes world point (-99900, -99950).
Vec2 RectTransform::ScreenToWorld(Vec2 screen, const Camera* cam) {
  // An overlay canvas lives in screen pixels, one world unit each, away from the level.
  if (!cam) return screen + OverlayCamera::kOrigin;
  return cam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, const Camera* cam, Vec2& local) const {
  if (!node()) return false;
  local = WorldToLocal(ScreenToWorld(screen, cam));
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen, const Camera* cam) const {
  // rect() reads the current fields while the conversion to local space uses the node's matrix, so
  // the node must be placed first or the two could disagree.
  const_cast<RectTransform*>(this)->ForceUpdate();
  Vec2 local;
  return ScreenPointToLocal(screen, cam, local) && rect().Contains(local);
}

Canvas* RectTransform::canvas() const { return node() ? node()->GetComponentInParent<Canvas>() : nullptr; }

}  // namespace bt::ui
