/*
 * Scrolls by changing the content's anchoredPosition, always through SetContentAnchoredPosition.
 * UpdateBounds measures view and content in the view's local space, and CalculateOffset uses those
 * bounds to tell how far the content must shift to cover the view again, so they must be fresh.
 * The drag handlers place the content relative to where the drag began. LateUpdate springs, glides
 * or clamps it when no drag is on, samples the velocity during one, and compares with the previous
 * pass to decide whether to raise onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace bt::ui {

namespace {
// How far content dragged `overStretching` past an end actually moves: less
// and less the farther it goes, never more than the view's size.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result nears viewSize but never reaches it: 100 past the end of a 200 view gives (1 - 1 /
  // 1.275) * 200, about 43.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

// Moves current towards target like a critically damped spring. The velocity is read and written
// back, so the caller must keep it between steps for the motion to stay smooth.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime, x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when out has passed the target from either side: going from 0 to 10 and landing on 10.4
  // snaps to 10 and stops.
  if ((target - current > 0) == (out > target)) {  // never overshoot
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

float Axis(const Vec2& v, int a) { return a == 0 ? v.x : v.y; }
float& Axis(Vec2& v, int a) { return a == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::ViewRect() {
  if (RectTransform* v = viewport.Get()) return v;
  return node()->GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = ViewRect();
  RectTransform* c = content.Get();
  if (!view) return;
  Rect vr = view->LaidOutRect();
  viewBounds_ = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
  if (!c) {
    contentBounds_ = {};
    return;
  }
  // The content's corners in the viewport's space.
  Rect cr = c->LaidOutRect();
  // Goes from content space to world and on to view space, so scaled or rotated content is
  // measured correctly.
  Affine2 toView = view->node()->WorldMatrix().Inverse() * c->node()->WorldMatrix();
  Vec2 pts[4] = {toView.Apply({cr.x, cr.y}), toView.Apply({cr.xMax(), cr.y}), toView.Apply({cr.x, cr.yMax()}),
                 toView.Apply({cr.xMax(), cr.yMax()})};
  Bounds b{pts[0], pts[0]};
  for (Vec2 p : pts) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  // Content smaller than the view is treated as view-sized, grown around its pivot.
  Vec2 excess = viewBounds_.size() - b.size();
  // With a view 300 high, content 100 high and pivot y 1, the lower edge drops by 200 and the
  // upper one stays, so a short list keeps to the top.
  for (int a = 0; a < 2; ++a)
    if (Axis(excess, a) > 0) {
      float pv = Axis(c->pivot, a);
      Axis(b.min, a) -= Axis(excess, a) * pv;
      Axis(b.max, a) += Axis(excess, a) * (1 - pv);
    }
  contentBounds_ = b;
}

// Gives the correction to add after a move by delta that has not been made yet; zero means no gap.
// If the content's left edge would stand 30 inside the view, offset.x is -30. As the bounds are at
// least view-sized, only one end per axis can leave a gap.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{};
  if (movementType == MovementType::Unrestricted) return offset;
  Vec2 mn = contentBounds_.min + delta, mx = contentBounds_.max + delta;
  if (horizontal) {
    if (mn.x > viewBounds_.min.x) offset.x = viewBounds_.min.x - mn.x;
    else if (mx.x < viewBounds_.max.x) offset.x = viewBounds_.max.x - mx.x;
  }
  if (vertical) {
    if (mx.y < viewBounds_.max.y) offset.y = viewBounds_.max.y - mx.y;
    else if (mn.y > viewBounds_.min.y) offset.y = viewBounds_.min.y - mn.y;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  if (p == c->anchoredPosition) return;
  c->anchoredPosition = p;
  // The node has to move before the bounds are measured, since UpdateBounds reads its world
  // matrix.
  c->ForceUpdate();
  UpdateBounds();
}

bool ScrollRect::ScreenToView(const PointerEventData& e, Vec2& local) {
  RectTransform* view = ViewRect();
  return view && view->ScreenPointToLocal(e.position, e.pressEventCamera.Get(), local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button == InputButton::Left) velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != InputButton::Left || !IsActiveAndEnabled() || !content) return;
  UpdateBounds();
  // From where the finger went down: the content follows it all the way,
  // the stretch below the drag threshold and a flick's first frame included.
  PointerEventData from = e;
  from.position = e.pressPosition;
  if (!ScreenToView(from, pointerStart_)) return;
  contentStart_ = content->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != InputButton::Left || !IsActiveAndEnabled() || !content) return;
  Vec2 local;
  if (!ScreenToView(e, local)) return;
  UpdateBounds();
  // The content follows the finger from where both were when the drag began.
  Vec2 pointerDelta = local - pointerStart_;
  Vec2 position = contentStart_ + pointerDelta;
  // The bounds already include the current position, so only the difference from it is passed on.
  Vec2 offset = CalculateOffset(position - content->anchoredPosition);
  position += offset;
  if (movementType == MovementType::Elastic) {
    // The full offset has put the content back at its end; this gives part of the stretch back.
    // Dragged 100 too far in a 200 view, it shows about 43 past the end.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  // The velocity is left as sampled, and LateUpdate glides on with it.
  if (e.button == InputButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!IsActiveAndEnabled() || !content) return;
  UpdateBounds();
  // The wheel turned away from the player (positive) shows what lies above.
  Vec2 delta{0, -e.scrollDelta};
  // A list that only scrolls sideways takes the wheel sideways.
  if (horizontal && !vertical) delta = {-e.scrollDelta, 0};
  Vec2 position = content->anchoredPosition + delta * scrollSensitivity;
  // Only a clamped view is corrected here; an elastic one may pass its end and is pulled back by
  // the spring in LateUpdate.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  // The content's size or anchors may have changed since the last layout, so it is placed again
  // before measuring.
  c->ForceUpdate();
  UpdateBounds();
  float dt = Time::unscaledDeltaTime();
  Vec2 offset = CalculateOffset({});
  if (!dragging_ && (offset != Vec2{} || velocity != Vec2{})) {
    Vec2 position = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
        float speed = Axis(velocity, a);
        float smooth = elasticity;
        Axis(position, a) = SmoothDamp(Axis(c->anchoredPosition, a), Axis(c->anchoredPosition, a) + Axis(offset, a),
                                       speed, smooth, dt);
        if (std::fabs(speed) < 1) speed = 0;
        Axis(velocity, a) = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, half a
        // second keeps about 0.367 of the speed and two such steps keep 0.135.
        Axis(velocity, a) *= std::pow(decelerationRate, dt);
        // Below one unit per second the glide counts as finished; otherwise the speed would shrink
        // for long without reaching zero.
        if (std::fabs(Axis(velocity, a)) < 1) Axis(velocity, a) = 0;
        Axis(position, a) += Axis(velocity, a) * dt;
      } else {
        Axis(velocity, a) = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      offset = CalculateOffset(position - c->anchoredPosition);
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // prevPosition_ still holds the position of the previous pass here, because it is only updated
    // further down.
    Vec2 v = (c->anchoredPosition - prevPosition_) / dt;
    // Blending evens out jerky input: a frame of 0.016 s moves the velocity 16% of the way to the
    // new sample, and one of 0.1 s or more takes it whole.
    velocity = Vec2::Lerp(velocity, v, std::min(1.0f, dt * 10));
  }
  // A resized view or content counts as a move too, since it can change the normalized position.
  bool moved = !hasPrev_ || !(c->anchoredPosition == prevPosition_) || !(viewBounds_.min == prevView_.min) ||
               !(viewBounds_.max == prevView_.max) || !(contentBounds_.min == prevContent_.min) ||
               !(contentBounds_.max == prevContent_.max);
  prevPosition_ = c->anchoredPosition;
  prevView_ = viewBounds_;
  prevContent_ = contentBounds_;
  // Raised after the previous values are stored, so a move made by a listener is noticed on the
  // next pass. The first pass only records.
  if (moved && hasPrev_) onValueChanged.Invoke(normalizedPosition());
  hasPrev_ = true;
}

Vec2 ScrollRect::normalizedPosition() {
  UpdateBounds();
  Vec2 out{};
  for (int a = 0; a < 2; ++a) {
    float hidden = Axis(contentBounds_.size(), a) - Axis(viewBounds_.size(), a);
    // Nothing is hidden, so dividing would blow up; the answer is 1 or 0 by whether the content
    // starts below the view's lower edge.
    if (hidden <= 0.001f) {
      Axis(out, a) = Axis(viewBounds_.min, a) > Axis(contentBounds_.min, a) ? 1.0f : 0.0f;
      continue;
    }
    // Content 500 long in a 200 view hides 300; with 150 of that below the view the result is 0.5.
    Axis(out, a) = (Axis(viewBounds_.min, a) - Axis(contentBounds_.min, a)) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalizedAxis(p.x, 0);
  SetNormalizedAxis(p.y, 1);
}

void ScrollRect::SetNormalizedAxis(float v, int axis) {
  RectTransform* c = content.Get();
  if (!c) return;
  c->ForceUpdate();
  UpdateBounds();
  float hidden = Axis(contentBounds_.size(), axis) - Axis(viewBounds_.size(), axis);
  // The reverse of normalizedPosition: for v = 1 and 300 hidden, the content's lower edge goes 300
  // below the view's and the upper ends meet.
  float wantMin = Axis(viewBounds_.min, axis) - v * hidden;
  float move = wantMin - Axis(contentBounds_.min, axis);
  if (std::fabs(move) < 0.001f) return;
  Vec2 pos = c->anchoredPosition;
  Axis(pos, axis) += move;
  bool h = horizontal, vt = vertical;
  horizontal = vertical = true;  // setting by code works on any axis
  SetContentAnchoredPosition(pos);
  horizontal = h;
  vertical = vt;
  // Otherwise a glide still under way would carry the content off the position just set.
  velocity = {};
}

}  // namespace bt::ui
