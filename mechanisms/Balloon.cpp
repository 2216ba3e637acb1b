#include "mechanisms/Balloon.h"

#include "engine/physics/Rigidbody2D.h"
#include "format/LevelLimits.h"
#include "format/RecordReader.h"
#include "level/factory/KindRegistration.h"

BRIMTIDE_KIND(Balloon)

namespace bt {

void Balloon::Awake() {
  InteractObj::Awake();
  rig = rigidbody2D;
}

Result<bool> Balloon::Deserialization(const bt::Json& record) {
  // Checked first so a record without its mass fails before the balloon
  // starts listening for taps.
  auto m = ReadRecordNumber(record, "mass", limits::kMass);
  if (!m) return Result<bool>::Fail(m.error());
  auto base = InteractObj::Deserialization(record);
  if (!base) return base;
  mass = *m;
  if (rig) rig->SetMass(mass);
  return true;
}

}  // namespace bt
