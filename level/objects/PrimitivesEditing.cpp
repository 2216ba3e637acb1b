// The selection frame's resize and rotate operations (docs/editor.md,
// "Resize and rotate") and the plain object's empty property sheet. Sizes are world units, angles degrees, pointer
// positions screen pixels through the main camera.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "format/LevelLimits.h"
#include "level/objects/EditObjData.h"
#include "level/objects/Primitives.h"
#include "level/objects/PropertySheet.h"

namespace bt {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// A z angle of exactly 0 gives the exact axes, so an unrotated object moves
// along x or y with no rounding drift.
void Axes(float degrees, float& c, float& s) {
  float a = std::fmod(degrees, 360.0f);
  if (a == 0) {
    c = 1;
    s = 0;
    return;
  }
  c = std::cos(a * kDegToRad);
  s = std::sin(a * kDegToRad);
}

// The change a grow of `a` makes to `current`: nothing when shrinking an
// object already below its minimum (or growing one already at the largest
// size a level holds), else clamped at those bounds.
float GrowBy(float current, float a, float minimum) {
  if (a < 0 && current < minimum) return 0;
  if (a > 0 && current >= limits::kSize.hi) return 0;
  return std::clamp(current + a, minimum, limits::kSize.hi) - current;
}

// Grows the side of `obj` that lies along its own `axis` (0 = x, 1 = y) in
// direction `side` (+1 or -1) by a; the opposite side stays where it was. A
// symmetrical object keeps its height equal to its width.
void Stretch(Primitives& obj, int axis, float side, float a) {
  float& size = axis == 0 ? obj.originalScale.x : obj.originalScale.y;
  float d = GrowBy(size, a, obj.minScale);
  if (d == 0 && a < 0) return;
  float dirX = axis == 0 ? obj.GetXGrowX() : obj.GetYGrowX();
  float dirY = axis == 0 ? obj.GetXGrowY() : obj.GetYGrowY();
  obj.originalPos.x += side * dirX * d * 0.5f;
  obj.originalPos.y += side * dirY * d * 0.5f;
  size += d;
  if (axis == 0) {
    auto* edit = obj.node()->GetComponent<EditObjData>();
    if (edit && edit->sizeTransform == SizeTransform::Symmetrical) obj.originalScale.y = obj.originalScale.x;
  }
  obj.SetTransform();
}

}  // namespace

float Primitives::GetXGrowX() const {
  float c, s;
  Axes(OriginalRotation().z, c, s);
  return c;
}
float Primitives::GetXGrowY() const {
  float c, s;
  Axes(OriginalRotation().z, c, s);
  return s;
}
float Primitives::GetYGrowX() const { return -GetXGrowY(); }
float Primitives::GetYGrowY() const { return GetXGrowX(); }

void Primitives::DragLeft(float a) { Stretch(*this, 0, -1, a); }
void Primitives::DragRight(float a) { Stretch(*this, 0, 1, a); }
void Primitives::DragUp(float a) { Stretch(*this, 1, 1, a); }
void Primitives::DragDown(float a) { Stretch(*this, 1, -1, a); }

void Primitives::StartRotate(Vec2 start) {
  Camera* cam = Camera::main();
  if (!cam) return;
  screenPostion = cam->WorldToScreenPoint(node()->Position());
  startVector = Vec2{screenPostion.x, screenPostion.y} - start;
  startAngle = node()->LocalEulerAngles().z;
}

void Primitives::OnRotate(Vec2 end) {
  Camera* cam = Camera::main();
  if (!cam) return;
  Vec3 centre = cam->WorldToScreenPoint(node()->Position());
  Vec2 v = Vec2{centre.x, centre.y} - end;
  float l0 = std::hypot(startVector.x, startVector.y), l1 = std::hypot(v.x, v.y);
  if (l0 <= 0 || l1 <= 0) return;  // the pointer on the centre has no direction
  float cosine = std::clamp((startVector.x * v.x + startVector.y * v.y) / (l0 * l1), -1.0f, 1.0f);
  float beta = std::acos(cosine) / kDegToRad;
  float cross = startVector.x * v.y - startVector.y * v.x;
  if (cross < 0) beta = -beta;
  float angle = beta > 0 ? startAngle + beta : startAngle + beta + 360;
  SetOriginalRotation({0, 0, angle});
  SetTransform();
}

const PropertySheet& Primitives::EditableProperties() const {
  static const PropertySheet none;
  return none;
}

}  // namespace bt
