/*
 * Runs a spring whose one or two plates have bodies of their own, with a coil picture stretched to
 * each plate. Awake finds the children and sets a starting compression; Deserialization replaces
 * it and may hold a single plate static until a collision calls Release. SetTransform snaps a
 * single spring to a right angle and limits its plate to that axis, while Update keeps the coils
 * on the plates.
 */
#include "mechanisms/Spring.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/Rigidbody2D.h"
#include "format/LevelLimits.h"
#include "format/NumberFormat.h"
#include "format/RecordReader.h"
#include "format/RecordWriter.h"
#include "level/factory/KindRegistration.h"
#include "level/objects/EditObjData.h"
#include "level/objects/PropertySheet.h"
#include "mechanisms/CollisionReceive.h"

BRIMTIDE_KIND(Spring)

namespace bt {

namespace {

Rigidbody2D* BodyOf(Node* n) { return n ? n->GetComponent<Rigidbody2D>() : nullptr; }

void PlaceAtHeight(Node* n, float y) {
  if (!n) return;
  Vec3 p = n->LocalPosition();
  n->SetLocalPosition({p.x, y, p.z});
}

void StretchCoil(Node* coil, const Node* plate) {
  if (!coil || !plate) return;
  Vec3 s = coil->LocalScale();
  // The coil's scale is the plate height as a share of rest height: a plate at 2 gives 2/3, and
  // one at rest gives 1.
  float y = plate->LocalPosition().y / Spring::originalDis;
  // Nothing to do on most frames once the plate rests; skip the placement stamp.
  if (s.y != y) coil->SetLocalScale({s.x, y, s.z});
}

}  // namespace

void Spring::SetMass(float mass) {
  _mass = mass;
  if (topRig) topRig->SetMass(mass);
  if (isDouble && topRig2) topRig2->SetMass(mass);
}

void Spring::SetCompressDis(float d) {
  _compressDis = d;
  // Compression is measured down from rest, so d = 1 puts the plate at height 2. The coils are
  // stretched afterwards because they read the plate's new height.
  PlaceAtHeight(topTrans, originalDis - d);
  if (isDouble) {
    PlaceAtHeight(topTrans2, originalDis - d);
    if (doubleSprite) doubleSprite->SetLocalPosition({0, originalDis - d, 0});
  }
  StretchCoils();
}

void Spring::StretchCoils() {
  StretchCoil(springRendererTrans, topTrans);
  if (isDouble) StretchCoil(springRendererTrans2, topTrans2);
}

void Spring::Awake() {
  Primitives::Awake();
  topTrans = node()->FindChecked("Top");
  springRendererTrans = node()->FindChecked("Spring");
  topRig = BodyOf(topTrans);
  // Decided before anything else uses it: the second set of children is looked up, and later
  // moved, only when this is true.
  if (auto* edit = node()->GetComponent<EditObjData>()) isDouble = edit->ObjData == "Double";
  if (isDouble) {
    topTrans2 = node()->FindChecked("Top2");
    springRendererTrans2 = node()->FindChecked("Spring2");
    doubleSprite = node()->FindChecked("Sprite");
    topRig2 = BodyOf(topTrans2);
  }
  // Gives plates and coils a matching pose even if no record is ever applied.
  SetCompressDis(1);
}

std::string Spring::Serialize() {
  return RecordWriter(Primitives::Serialize())
      .Integer("isTrrige", isTrrige ? 1 : 0)
      .Number("mass", Mass())
      .Number("compressDis", CompressDis())
      .Take();
}

Result<bool> Spring::Deserialization(const bt::Json& record) {
  auto common = Primitives::Deserialization(record);
  if (!common) return common;
  auto trigger = record.find("isTrrige");
  if (trigger == record.end()) return Result<bool>::Fail("record lacks \"isTrrige\"");
  if (!trigger->is_number_integer())
    return Result<bool>::Fail("\"isTrrige\" is not an integer: " + trigger->dump());
  auto mass = ReadRecordNumber(record, "mass", limits::kMass);
  if (!mass) return Result<bool>::Fail(mass.error());
  auto compress = ReadRecordNumber(record, "compressDis", limits::kCompressDistance);
  if (!compress) return Result<bool>::Fail(compress.error());

  // Members change only once all three values have passed their checks. Any integer other than 1
  // counts as off.
  isTrrige = trigger->get<long long>() == 1;
  SetMass(*mass);
  SetCompressDis(*compress);
  // A double spring keeps the flag and saves it again, but its plates are not held.
  if (isTrrige && !isDouble && topTrans) {
    if (topRig) topRig->SetBodyType(RigidbodyType2D::Static);
    auto* receive = topTrans->GetComponent<CollisionReceive>();
    // An existing receiver is reused, so applying a second record does not add another one to the
    // plate.
    if (!receive) receive = topTrans->AddComponent<CollisionReceive>();
    receive->Init([this](const Collision2D&) { Release(); });
  }
  return true;
}

// Repeated hits are harmless: after the first, the plate is already dynamic and the call returns
// early.
void Spring::Release() {
  // A slept spring (editing stage) keeps every body static.
  if (isSleep || !topRig || topRig->IsDynamic()) return;
  topRig->SetBodyType(RigidbodyType2D::Dynamic);
  topRig->WakeUp();
}

void Spring::SetTransform() {
  if (isDouble) {
    originalScale = {1, 1, 1};
    originalRotation = {0, 0, 0};
  } else {
    // Snaps to the nearest right angle: 350 becomes 0, 100 becomes 90 and 300 becomes -90. The
    // constraints name world axes, so an upright spring frees Y, while one lying on its side frees
    // X.
    float a = NormalizeDegrees(originalRotation.z);
    constexpr auto alongY = RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation;
    constexpr auto alongX = RigidbodyConstraints2D::FreezePositionY | RigidbodyConstraints2D::FreezeRotation;
    float snapped = a;
    auto constraints = topRig ? topRig->Constraints() : RigidbodyConstraints2D::None;
    if (a > 315 || a < 45) snapped = 0, constraints = alongY;
    else if (a > 45 && a < 135) snapped = 90, constraints = alongX;
    else if (a > 135 && a < 225) snapped = 180, constraints = alongY;
    else if (a > 225 && a < 315) snapped = -90, constraints = alongX;
    // Exactly on a diagonal: rotation and the template's constraints stay.
    originalRotation.z = snapped;
    if (topRig) topRig->SetConstraints(constraints);
  }
  // Runs last so that the base places the object with the rotation and scale settled above.
  Primitives::SetTransform();
}

void Spring::Sleep() {
  Primitives::Sleep();
  // Stops the per-frame stretching only; SetCompressDis still stretches the coils itself, so edits
  // to a slept spring show.
  isWake = false;
}

void Spring::Update() {
  if (isWake) StretchCoils();
}

const PropertySheet& Spring::EditableProperties() const {
  static const PropertySheet sheet{{
      ToggleProperty<Spring>("是否碰撞才激活", "isTrrige", &Spring::isTrrige),
      DecimalProperty<Spring>("质量", "mass", limits::kMass, &Spring::Mass, &Spring::SetMass),
      SliderProperty<Spring>("compressDis", {0, 2}, &Spring::CompressDis, &Spring::SetCompressDis),
  }};
  return sheet;
}

}  // namespace bt
