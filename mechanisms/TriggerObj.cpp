#include "mechanisms/TriggerObj.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "format/RecordWriter.h"
#include "level/factory/KindRegistration.h"

BRIMTIDE_KIND(TriggerObj, TriggerObj::LinkPair)

namespace bt {

std::string TriggerObj::Serialize() {
  if (Primitives* other = needTriggerObj.Get()) otherRecord_ = other->GetJson();
  // A companion never seen (and already gone) still needs a loadable record.
  std::string other = otherRecord_.empty() ? "{" + WriteCommonKeys({.type = "Primitives"}) + "}" : otherRecord_;
  return RecordWriter(Primitives::Serialize()).Raw("Other", other).Take();
}

Result<bool> TriggerObj::Deserialization(const bt::Json& record) {
  auto common = Primitives::Deserialization(record);
  if (!common) return common;
  auto it = record.find("Other");
  if (it == record.end()) return Result<bool>::Fail("record lacks \"Other\"");
  if (!it->is_object()) return Result<bool>::Fail("\"Other\" is not an object record: " + it->dump());
  if (Primitives* other = needTriggerObj.Get()) {
    auto placed = other->Deserialization(*it);
    if (!placed) return Result<bool>::Fail("\"Other\": " + placed.error());
    otherRecord_ = other->GetJson();
  }
  return true;
}

void TriggerObj::DeleOther() {
  if (Primitives* other = needTriggerObj.Get()) Engine::Destroy(other->node());
}

void TriggerObj::OnTriggerEnter2D(Collider2D*) {
  // Entries after the first (even in the same step) find it fired already.
  if (fired_) return;
  Primitives* other = needTriggerObj.Get();
  if (!other) return;  // stays armed and inert
  fired_ = true;
  otherRecord_ = other->GetJson();

  WeakRef<Node> self = node();
  WeakRef<Node> companion = other->node();
  auto removeBoth = [self, companion] {
    if (Node* n = self.Get()) Engine::Destroy(n);
    if (Node* n = companion.Get()) Engine::Destroy(n);
  };
  // OnKill also covers a companion destroyed mid-shrink (the tween dies with
  // it), so the spent trigger never lingers.
  DOScaleX(other->node(), 0, kShrinkSeconds).OnComplete(removeBoth).OnKill(removeBoth);
  node()->SetActive(false);
}

void TriggerObj::LinkPair(Primitives& trigger, Primitives& companion) {
  static_cast<TriggerObj&>(trigger).needTriggerObj = &companion;
}

}  // namespace bt
