/*
 * Ties two gates into a pair and keeps both placements in one record. LinkPair has to run before
 * Deserialization, which reaches the second gate through other. Awake puts a PortalTransfer on the
 * trigger child and points it back at this gate; that component does the moving of bodies.
 * Serialize first copies the live node placements into the stored ones, so gates that were moved
 * are saved where they stand.
 */
#include "mechanisms/Portal.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "format/LevelLimits.h"
#include "format/NumberFormat.h"
#include "format/RecordReader.h"
#include "format/RecordWriter.h"
#include "level/LevelStage.h"
#include "level/factory/KindRegistration.h"
#include "mechanisms/PortalTransfer.h"

BRIMTIDE_KIND(Portal, Portal::LinkPair)

namespace bt {

void Portal::LinkPair(Primitives& first, Primitives& second) {
  auto* a = dynamic_cast<Portal*>(&first);
  auto* b = dynamic_cast<Portal*>(&second);
  // If either object is not a Portal, both are left unlinked.
  if (!a || !b) return;
  a->transferType = 1;
  b->transferType = 2;
  a->other = b;
  b->other = a;
}

void Portal::DeleOther() {
  Portal* partner = other.Get();
  if (!partner) return;
  // The stage drops the partner while its node still exists; destruction comes after.
  if (LevelStage::CurEditStageInst) LevelStage::CurEditStageInst->RemoveObjWithEditor(partner);
  Engine::Destroy(partner->node());
  other.Reset();
}

void Portal::Awake() {
  Primitives::Awake();
  point = node()->FindChecked("Point");
  if (Node* trigger = node()->FindChecked("Trigger")) {
    portalTransfer = trigger->AddComponent<PortalTransfer>();
    portalTransfer->portal = this;
  }
  if (Node* c = node()->FindChecked("Collider")) collider = c->GetComponent<Collider2D>();
}

Result<bool> Portal::Deserialization(const bt::Json& record) {
  const char* keys[6] = {"r1", "px1", "py1", "r2", "px2", "py2"};
  const ValueRange ranges[6] = {limits::kRotation, limits::kPosition, limits::kPosition,
                                limits::kRotation, limits::kPosition, limits::kPosition};
  float v[6];
  // All six values are read before any is applied, so a bad number leaves both gates where they
  // were.
  for (int i = 0; i < 6; ++i) {
    auto value = ReadRecordNumber(record, keys[i], ranges[i]);
    if (!value) return Result<bool>::Fail(value.error());
    v[i] = *value;
  }
  originalPos = {v[1], v[2], 0};
  originalRotation = {0, 0, v[0]};
  SetTransform();
  // Without a partner the second gate's values must still be present and in range, but they are
  // not used.
  if (Portal* partner = other.Get()) {
    partner->originalPos = {v[4], v[5], 0};
    partner->originalRotation = {0, 0, v[3]};
    partner->SetTransform();
  }
  return true;
}

std::string Portal::Serialize() {
  auto refresh = [](Portal& gate) {
    gate.originalPos = gate.node()->LocalPosition();
    gate.originalRotation = gate.node()->LocalEulerAngles();
  };
  refresh(*this);
  // A pair whose partner is gone (deleted in the editor) still writes a
  // loadable record: the missing gate takes this one's placement.
  Portal* partner = other.Get();
  if (partner) refresh(*partner);
  Vec3 p2 = partner ? partner->originalPos : originalPos;
  // Taken after both refreshes, so a partner's angle is its current one.
  float r2 = partner ? partner->OriginalRotation().z : OriginalRotation().z;

  RecordWriter w;
  w.Number("r1", NormalizeDegrees(OriginalRotation().z))
      .Number("px1", originalPos.x)
      .Number("py1", originalPos.y)
      .Number("r2", NormalizeDegrees(r2))
      .Number("px2", p2.x)
      .Number("py2", p2.y)
      .String("prefabType", prefabType)
      .String("type", KindName());
  return w.Take();
}

}  // namespace bt
