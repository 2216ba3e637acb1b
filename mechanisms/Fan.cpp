/*
 * Pushes bodies along the fan's up direction and keeps the visible stream and the editor outline
 * matched to the region. The four tuning values come from a level record or the property panel,
 * and both the looks and the physics read them. FixedUpdate sweeps the region and asks
 * AccelerationAt for the push at each hit, while DrawRegion refreshes the looks and then traces
 * the outline through Line.
 */
#include "mechanisms/Fan.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Template.h"
#include "format/LevelLimits.h"
#include "format/NumberFormat.h"
#include "format/RecordReader.h"
#include "level/factory/KindRegistration.h"
#include "level/objects/PropertySheet.h"

BRIMTIDE_KIND(Fan)

namespace bt {

LineRenderer* Fan::Line() {
  if (_line) return _line;
  auto made = Templates::Instantiate(kLinePath, node());
  if (!made) {
    Log::Error("<color=red>fan outline not made: " + made.error() + "</color>");
    return nullptr;
  }
  _line = (*made)->GetComponentInChildren<LineRenderer>(true);
  // DrawRegion hands over points already turned into world space, so the fan's own transform must
  // not be applied again.
  if (_line) _line->useWorldSpace = true;
  return _line;
}

void Fan::SetParameter(float h, float w, float maxForce, float minForce) {
  height = h;
  width = w;
  MaxForce = maxForce;
  MinForce = minForce;
}

void Fan::SetParticleRegion() {
  // Lifetime grows with the region: a height of 10 gives particles one second, a height of 5 half
  // a second.
  if (particle) particle->startLifetime = {height / 10, height / 10};
  if (fengSprite) {
    fengSprite->SetLocalPosition({0, height * 0.5f, 0});
    fengSprite->SetLocalScale({height * 0.15f, 1, 1});
  }
}

void Fan::DrawRegion() {
  SetParticleRegion();
  LineRenderer* line = Line();
  if (!line) return;
  // Corners are fan-local, starting 0.1 above the base; the fifth repeats the first to close the
  // rectangle.
  const Vec2 corners[5] = {{width / 2, 0.1f}, {-width / 2, 0.1f}, {-width / 2, height}, {width / 2, height},
                           {width / 2, 0.1f}};
  line->SetPositionCount(5);
  for (int i = 0; i < 5; ++i) {
    Vec2 p = node()->TransformPoint(corners[i]);
    line->SetPosition(i, {p.x, p.y, 0});
  }
}

// With MaxForce 20, MinForce 10 and height 10, y = 5 gives 15. The clamp holds points behind the
// base at MaxForce and points past the end at MinForce.
float Fan::AccelerationAt(float y) const {
  // A region of no length has no inside: the whole push is the fan's own.
  float t = height > 0 ? Mathf::Clamp01(y / height) : 0.0f;
  return MaxForce + (MinForce - MaxForce) * t;
}

void Fan::Awake() {
  Primitives::Awake();
  regionTrans = node()->FindChild("region");
  particle = node()->GetComponentInChildren<ParticleSystem>(true);
  fengSprite = node()->FindChild("feng1");
}

Result<bool> Fan::Deserialization(const bt::Json& record) {
  float values[4];
  const char* keys[4] = {"height", "width", "MaxForce", "MinForce"};
  const ValueRange ranges[4] = {limits::kFanRegion, limits::kFanRegion, limits::kForce, limits::kForce};
  // All four values are read into a local array before any is stored, so a missing or out-of-range
  // one leaves the fan's settings as they were.
  for (int i = 0; i < 4; ++i) {
    auto v = ReadRecordNumber(record, keys[i], ranges[i]);
    if (!v) return Result<bool>::Fail(v.error());
    values[i] = *v;
  }
  SetParameter(values[0], values[1], values[2], values[3]);
  auto base = Primitives::Deserialization(record);
  if (!base) return base;
  SetParticleRegion();
  return true;
}

std::string Fan::Serialize() {
  std::string text = Primitives::Serialize();
  text += ",\"height\":" + FormatFloat(height);
  text += ",\"width\":" + FormatFloat(width);
  text += ",\"MaxForce\":" + FormatFloat(MaxForce);
  text += ",\"MinForce\":" + FormatFloat(MinForce);
  return text;
}

void Fan::SetTransform() {
  Primitives::SetTransform();
  // The outline is made and drawn here only for a slept fan, so an awake one gets none from being
  // placed.
  if (isSleep) DrawRegion();
}

void Fan::Sleep() {
  Primitives::Sleep();
  isWake = false;
}

void Fan::FixedUpdate() {
  if (!isWake || isSleep) return;
  Node* n = node();
  Vec2 up = n->Up();
  Vec3 origin = n->Position();
  // Colliders on the "Rope" layer are left out of the sweep, so the wind does not push them.
  uint32_t mask = Layers::kAll & ~Layers::MaskOf("Rope");
  int count = Physics2D::BoxCastNonAlloc({origin.x, origin.y}, {width * 0.5f, kSweepThickness}, n->Rotation(), up,
                                         height, hit, mask);
  for (int i = 0; i < count; ++i) {
    Collider2D* c = hit[i].collider;
    Rigidbody2D* body = c ? c->AttachedRigidbody() : nullptr;
    if (!body) continue;
    // The push is sampled at the collider's node, not at the point of contact, so a wide body is
    // treated as if it were all at that height.
    Vec3 p = c->node()->Position();
    float y = n->InverseTransformPoint({p.x, p.y}).y;
    // Multiplying by mass turns the acceleration into a force, so light and heavy bodies speed up
    // alike.
    body->AddForce(up * (AccelerationAt(y) * body->Mass()));
  }
}

const PropertySheet& Fan::EditableProperties() const {
  static const PropertySheet sheet = [] {
    PropertySheet s;
    s.properties = {
        DecimalProperty<Fan>("风区高", "height", limits::kFanRegion, &Fan::height),
        DecimalProperty<Fan>("风区宽", "width", limits::kFanRegion, &Fan::width),
        DecimalProperty<Fan>("最大力", "MaxForce", limits::kForce, &Fan::MaxForce),
        DecimalProperty<Fan>("最小力", "MinForce", limits::kForce, &Fan::MinForce),
    };
    s.applyOnConfirm = true;
    s.redraw = [](Primitives& o) { static_cast<Fan&>(o).DrawRegion(); };
    return s;
  }();
  return sheet;
}

}  // namespace bt
