/*
 * Carries an object's placement between its JSON record, the original* fields and the scene node.
 * Loading goes record, fields, node through Deserialization and SetTransform; saving goes back
 * through RefreshPlacementFromNode and WritePlacementKeys. Both directions pick the sprite's size
 * or the node's scale by the sprite's draw mode, so the two choices must stay in step. Awake has
 * to run before SetTransform, which relies on the shadow found there.
 */
#include "level/objects/Primitives.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "format/LevelLimits.h"
#include "format/RecordReader.h"
#include "format/RecordWriter.h"
#include "level/factory/KindRegistration.h"
#include "level/objects/EditObjData.h"

BRIMTIDE_KIND(Primitives)

namespace bt {

void Primitives::Awake() {
  mTrans = node();
  showTrans = node()->FindChild("Shadow");
  // Holds only until a record is read, whose sx and sy replace it.
  if (auto* edit = node()->GetComponent<EditObjData>()) originalScale = edit->DefaultScale;
  rigidbody2D = node()->GetComponent<Rigidbody2D>();
}

Result<bool> Primitives::Deserialization(const bt::Json& record) {
  auto keys = ReadCommonKeys(record);
  // Leaving before any field is assigned keeps the old placement whole when a record is bad.
  if (!keys) return Result<bool>::Fail(keys.error());
  originalPos = {keys->px, keys->py, 0};
  originalScale = {keys->sx, keys->sy, 1};
  originalRotation = {0, 0, keys->r};
  SetTransform();
  return true;
}

bool Primitives::HasSizedSprite() const {
  auto* sprite = node()->GetComponent<SpriteRenderer>();
  return sprite && sprite->drawMode != SpriteDrawMode::Simple;
}

void Primitives::RefreshPlacementFromNode() {
  Node* n = node();
  originalPos = n->LocalPosition();
  originalRotation = n->LocalEulerAngles();
  if (HasSizedSprite()) {
    Vec2 s = n->GetComponent<SpriteRenderer>()->size;
    originalScale = {s.x, s.y, 1};
  } else {
    originalScale = n->LocalScale();
  }
}

std::string Primitives::Serialize() {
  RefreshPlacementFromNode();
  return WritePlacementKeys();
}

std::string Primitives::WritePlacementKeys() {
  CommonRecordKeys keys;
  keys.sx = originalScale.x;
  keys.sy = originalScale.y;
  // Rotation passes through the virtual getter, so an override changes what is saved; position and
  // size are taken from the fields.
  keys.r = OriginalRotation().z;
  // Physics may carry an object beyond what a level holds (a fall, a solver
  // blowing up); the record stays one that loads again.
  keys.px = std::clamp(originalPos.x, limits::kPosition.lo, limits::kPosition.hi);
  keys.py = std::clamp(originalPos.y, limits::kPosition.lo, limits::kPosition.hi);
  keys.prefabType = prefabType;
  keys.type = KindName();
  return WriteCommonKeys(keys);
}

void Primitives::SetTransform() {
  Node* n = node();
  n->SetLocalPosition(OriginalPos());
  n->SetLocalEulerAngles(OriginalRotation());

  auto* sprite = n->GetComponent<SpriteRenderer>();
  if (!sprite || sprite->drawMode == SpriteDrawMode::Simple) {
    // The collider keeps the template's size and scales with the node.
    n->SetLocalScale(originalScale);
    return;
  }

  // Sliced or tiled: the sprite takes the size and the node keeps its scale,
  // so borders stay crisp; the shadow and a box grow by the shadow margin.
  Vec2 drawn{originalScale.x, originalScale.y};
  sprite->size = drawn;
  // With a shadow, a 2 by 1 object keeps a 2 by 1 sprite but gets a 2.16 by 1.16 shadow and box;
  // without one the margin stays 0.
  Vec2 margin{0, 0};
  if (showTrans) {
    margin = {kShadowMargin, kShadowMargin};
    if (auto* shadow = showTrans->GetComponent<SpriteRenderer>()) shadow->size = drawn + margin;
  }
  if (auto* box = n->GetComponent<BoxCollider2D>()) {
    box->SetSize(drawn + margin);
  } else if (auto* circle = n->GetComponent<CircleCollider2D>()) {
    circle->SetRadius(originalScale.x);
  }
}

void Primitives::SetOriginalPos(Vec3 pos) {
  originalPos = pos;
  node()->SetLocalPosition(pos);
}

std::string Primitives::GetJson() { return "{" + Serialize() + "}"; }

void Primitives::Sleep() {
  isSleep = true;
  // Inactive children are included, or a body switched on later would still move.
  for (Rigidbody2D* body : node()->GetComponentsInChildren<Rigidbody2D>(/*includeInactive=*/true))
    body->SetBodyType(RigidbodyType2D::Static);
}

Result<bool> Primitives::CopyDeserialization(Vec3 pos, Vec3 scale, Vec3 rotation) {
  // The record comes first because it also sets a placement; the arguments applied afterwards win,
  // so a record with px 1 copied to x 5 ends at 5.
  if (!Json.is_null()) {
    auto restored = Deserialization(Json);
    if (!restored) return restored;
  }
  originalPos = pos;
  originalRotation = rotation;
  originalScale = scale;
  SetTransform();
  return true;
}

}  // namespace bt
