/*
 * Pushes one end of a hinged lever upward at each physics step unless the object is asleep.
 * SetTransform derives the pivot from originalScale.x and PushPoint derives the opposite end from
 * the same width, so a change of size moves both together. Awake finds the marker that
 * SetTransform then places.
 */
#include "mechanisms/PoleCaster.h"

#include "engine/core/Node.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "format/LevelLimits.h"
#include "format/RecordReader.h"
#include "format/RecordWriter.h"
#include "level/factory/KindRegistration.h"
#include "level/objects/PropertySheet.h"

BRIMTIDE_KIND(PoleCaster)

namespace bt {

void PoleCaster::Awake() {
  Primitives::Awake();
  achorTrans = node()->FindChecked("Achor");
}

Result<bool> PoleCaster::Deserialization(const bt::Json& record) {
  auto common = Primitives::Deserialization(record);
  if (!common) return common;
  // On failure here the base placement has already been applied, while force keeps its previous
  // value.
  auto f = ReadRecordNumber(record, "force", limits::kForce);
  if (!f) return Result<bool>::Fail(f.error());
  force = *f;
  return true;
}

std::string PoleCaster::Serialize() {
  RecordWriter w(Primitives::Serialize());
  w.Number("force", force);
  return w.Take();
}

void PoleCaster::SetTransform() {
  Primitives::SetTransform();
  float half = originalScale.x * 0.5f;
  if (achorTrans) {
    achorTrans->SetLocalPosition({half, 0, 0});
    achorTrans->SetRotation(0);
  }
  // The pivot follows the lever's length; a sized (sliced) lever keeps its
  // node scale, so the anchor is the same local point as the marker.
  if (auto* hinge = node()->GetComponent<HingeJoint2D>()) {
    hinge->anchor = {half, 0};
    hinge->autoConfigureConnectedAnchor = true;
    hinge->Rebuild();
  }
}

Vec2 PoleCaster::PushPoint() const {
  Vec3 p = node()->Position();
  // Half a length back along the lever's own right axis: unrotated at x = 10 with width 4, the
  // point is x = 8.
  return Vec2{p.x, p.y} - node()->Right() * (originalScale.x * 0.5f);
}

void PoleCaster::FixedUpdate() {
  if (isSleep || !rigidbody2D) return;
  // The point is worked out anew each step because the end moves as the lever swings.
  rigidbody2D->AddForceAtPosition({0, force}, PushPoint());
}

const PropertySheet& PoleCaster::EditableProperties() const {
  static const PropertySheet sheet{{
      Trimmed(DecimalProperty<PoleCaster>("力", "force", limits::kForce, &PoleCaster::force)),
  }};
  return sheet;
}

}  // namespace bt
