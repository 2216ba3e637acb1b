/*
 * Loads, places, spins and saves a turning bar whose size lives in one of two places: a sliced
 * sprite's size or the root node's scale. SlicedBar decides which, and both SetTransform and
 * Serialize ask it, so the size is read back from where it was put. Deserialization lets
 * Teeterboard take the shared keys first, then reads the speed and starts the body.
 */
#include "mechanisms/Block.h"

#include "engine/core/Node.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "format/LevelLimits.h"
#include "format/RecordReader.h"
#include "format/RecordWriter.h"
#include "level/factory/KindRegistration.h"
#include "level/objects/PropertySheet.h"

BRIMTIDE_KIND(Block)

namespace bt {

// Null covers a missing bar, a bar without a sprite and any other draw mode; callers then use the
// root's scale.
SpriteRenderer* Block::SlicedBar() const {
  if (!achorTrans) return nullptr;
  auto* sprite = achorTrans->GetComponent<SpriteRenderer>();
  return sprite && sprite->drawMode == SpriteDrawMode::Sliced ? sprite : nullptr;
}

// Takes the placement from the live node, not from the loaded fields. A sliced bar of size 3 by
// 0.5 saves sx 3 and sy 0.5, whatever the root's scale is.
std::string Block::Serialize() {
  Node* n = node();
  originalPos = n->LocalPosition();
  originalRotation = n->LocalEulerAngles();
  if (SpriteRenderer* bar = SlicedBar()) originalScale = {bar->size.x, bar->size.y, 1};
  else originalScale = n->LocalScale();
  CommonRecordKeys keys{.sx = originalScale.x, .sy = originalScale.y, .r = originalRotation.z,
                        .px = originalPos.x, .py = originalPos.y, .prefabType = prefabType, .type = "Block"};
  return RecordWriter(WriteCommonKeys(keys))
      .Integer("achor", static_cast<int32_t>(_achor))
      .Number("speed", speed)
      .Take();
}

Result<bool> Block::Deserialization(const bt::Json& record) {
  auto base = Teeterboard::Deserialization(record);
  if (!base) return base;
  if (record.contains("speed") && !record["speed"].is_null()) {
    auto value = ReadRecordNumber(record, "speed", limits::kAngularSpeed);
    if (!value) return Result<bool>::Fail(value.error());
    speed = *value;
  }
  // Runs even when the record has no speed or a null one; the body then gets the value the field
  // already held.
  if (!isSleep && rigidbody2D) rigidbody2D->SetAngularVelocity(speed);
  return true;
}

void Block::SetTransform() {
  Node* n = node();
  n->SetLocalPosition(OriginalPos());
  n->SetLocalEulerAngles(OriginalRotation());
  if (SpriteRenderer* bar = SlicedBar()) {
    // No shadow margin here: the bar's collider is exactly the bar.
    Vec2 drawn{originalScale.x, originalScale.y};
    bar->size = drawn;
    if (auto* box = achorTrans->GetComponent<BoxCollider2D>()) box->SetSize(drawn);
    else if (auto* circle = achorTrans->GetComponent<CircleCollider2D>()) circle->SetRadius(originalScale.x);
  } else {
    n->SetLocalScale(originalScale);
  }
  // Comes last, when position, rotation and bar size are already set.
  SetAchor();
}

// With extends a copy, so the see-saw's own sheet keeps its rows. The speed row writes the field
// alone; the body's spin is set in Deserialization.
const PropertySheet& Block::EditableProperties() const {
  static const PropertySheet sheet = Teeterboard::EditableProperties().With({
      DecimalProperty<Block>("速度", "speed", limits::kAngularSpeed, &Block::speed),
  });
  return sheet;
}

}  // namespace bt
