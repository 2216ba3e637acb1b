/*
 * Puts a pivot child at either end or the middle of a plank and pins the plank's hinge there.
 * SetAchorValue places the pivot at once, whereas Deserialization only stores the choice and
 * leaves the placing to SetTransform, since the position depends on the plank's width.
 */
#include "mechanisms/Teeterboard.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/HingeJoint2D.h"
#include "format/LevelLimits.h"
#include "format/RecordReader.h"
#include "format/RecordWriter.h"
#include "level/factory/KindRegistration.h"
#include "level/objects/PropertySheet.h"

BRIMTIDE_KIND(Teeterboard)

namespace bt {

void Teeterboard::SetAchorValue(Achor value) {
  _achor = value;
  SetAchor();
}

void Teeterboard::Awake() {
  Primitives::Awake();
  achorTrans = node()->FindChecked("Achor");
}

std::string Teeterboard::Serialize() {
  return RecordWriter(Primitives::Serialize()).Integer("achor", static_cast<int32_t>(_achor)).Take();
}

Result<bool> Teeterboard::ReadAchor(const bt::Json& record) {
  auto value = ReadRecordNumber(record, "achor", limits::kChoice);
  if (!value) return Result<bool>::Fail(value.error());
  // The value is read as a general number, so 1.0 is accepted but 1.5 is refused rather than cut
  // to 1.
  if (*value != std::floor(*value)) return Result<bool>::Fail("\"achor\" is not an integer: " + record["achor"].dump());
  _achor = static_cast<Achor>(static_cast<int32_t>(*value));
  return true;
}

Result<bool> Teeterboard::Deserialization(const bt::Json& record) {
  // Read before the common keys, so that placement triggered by them already uses the new choice.
  auto read = ReadAchor(record);
  if (!read) return read;
  return Primitives::Deserialization(record);
}

void Teeterboard::SetTransform() {
  Primitives::SetTransform();
  SetAchor();
}

void Teeterboard::SetAchor() {
  if (!achorTrans) return;
  // A width of 4 puts the pivot at x = -2, 0 or 2.
  float half = originalScale.x / 2;
  switch (_achor) {
    case Achor::Left: achorTrans->SetLocalPosition({-half, 0, 0}); break;
    case Achor::Mid: achorTrans->SetLocalPosition({0, 0, 0}); break;
    case Achor::Right: achorTrans->SetLocalPosition({half, 0, 0}); break;
    default: return;
  }
  // The plank turns about the pivot: the hinge on the plank (when the
  // template has one) is pinned to the world where the pivot now is.
  if (auto* hinge = node()->GetComponent<HingeJoint2D>()) {
    Vec3 p = achorTrans->LocalPosition();
    hinge->anchor = {p.x, p.y};
    // Recomputes the world-side anchor; keeping the old one would pull the plank back towards the
    // previous pivot.
    hinge->autoConfigureConnectedAnchor = true;
    hinge->Rebuild();
  }
}

const PropertySheet& Teeterboard::EditableProperties() const {
  // The labels' order must match the enum values 0, 1 and 2, because the index is cast directly.
  static const PropertySheet sheet{{
      ChoiceProperty<Teeterboard>(
          {"左端", "中间", "右端"}, "achor", [](const Teeterboard& t) { return static_cast<int>(t.achor()); },
          [](Teeterboard& t, int i) { t.SetAchorValue(static_cast<Achor>(i)); }),
  }};
  return sheet;
}

}  // namespace bt
