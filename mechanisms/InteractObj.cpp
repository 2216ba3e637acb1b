#include "mechanisms/InteractObj.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Template.h"
#include "format/LevelLimits.h"
#include "format/RecordReader.h"
#include "format/RecordWriter.h"
#include "level/LevelStage.h"
#include "level/Seams.h"
#include "level/factory/KindRegistration.h"
#include "level/objects/EditObjData.h"
#include "level/objects/PropertySheet.h"
#include "mechanisms/ObjClickReceiver.h"
#include "mechanisms/Rope.h"
#include "platform/sound/Common.h"

BRIMTIDE_KIND(InteractObj)

namespace bt {

void InteractObj::Awake() {
  Primitives::Awake();
  // The body's own mass is applied at the first step; read what it was given.
  if (rigidbody2D) mass = rigidbody2D->UseAutoMass() ? rigidbody2D->Mass() : rigidbody2D->Def().mass;
}

Result<bool> InteractObj::Deserialization(const bt::Json& record) {
  auto common = Primitives::Deserialization(record);
  if (!common) return common;
  if (record.contains("mass")) {
    auto m = ReadRecordNumber(record, "mass", limits::kMass);
    if (!m) return Result<bool>::Fail(m.error());
    mass = *m;
    if (rigidbody2D) rigidbody2D->SetMass(mass);
  }
  auto* edit = node()->GetComponent<EditObjData>();
  bool variantTappable = !edit || edit->ObjData.empty();
  // A copy rebuilt from its record must not listen twice.
  if (!isSleep && variantTappable && !canInteract) {
    canInteract = true;
    ListenForTaps();
  }
  return true;
}

void InteractObj::ListenForTaps() {
  WeakRef<InteractObj> self(this);
  Seams::Pointer::ClickHandler onClick = [self](ui::PointerEventData& e, Component* sender) {
    if (InteractObj* obj = self.Get()) obj->OnClick(e, sender);
  };
  if (auto& attach = Seams::Get().pointer.attachPointerRelay) {
    attach(*node(), std::move(onClick));
    return;
  }
  node()->AddComponent<ObjClickReceiver>()->onClick = std::move(onClick);
}

std::string InteractObj::Serialize() {
  RecordWriter w(Primitives::Serialize());
  w.Number("mass", mass);
  return w.Take();
}

void InteractObj::OnClick(ui::PointerEventData&, Component*) {
  if (hintClick || broken_) return;
  if (!ObjClickEvent.Empty()) {
    Vec3 p = node()->Position();
    ObjClickEvent.Invoke({p.x, p.y});
  }
  Break();
}

void InteractObj::Break() {
  // A saw and a tap may both reach the object in one frame.
  if (broken_) return;
  broken_ = true;
  if (Rope* tied = rope.Get()) Engine::Destroy(tied->node());
  rope = nullptr;

  LevelStage* stage = LevelStage::CurStageInst;
  if (stage && stage->node() && !stage->node()->IsDestroyPending()) {
    stage->RemoveObjWithEditor(this);
    Common::PlaySoundEffect("SFX:pop");
    auto effect = Templates::Instantiate(kBreakEffect, stage->GameObjParent);
    if (effect) {
      (*effect)->SetLocalPosition(node()->LocalPosition());
      Engine::Destroy(*effect, kBreakEffectLife);
    } else {
      Log::Error("<color=red>" + effect.error() + "</color>");
    }
    Common::PlayVibration(2);
  }
  // Last: outside a frame (a tool, a direct call) the destroy happens at once
  // and takes this component with it.
  Engine::Destroy(node());
}

const PropertySheet& InteractObj::EditableProperties() const {
  static const PropertySheet sheet{{
      Trimmed(DecimalProperty<InteractObj>("质量", "mass", limits::kMass, &InteractObj::mass)),
  }};
  return sheet;
}

}  // namespace bt
