#include "water/Duck.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/LevelStage.h"
#include "level/factory/KindRegistration.h"
#include "platform/sound/Common.h"
#include "scene/PBase.h"
#include "water/DuckAnimator.h"
#include "water/DuckSkin.h"

BRIMTIDE_KIND(Duck)

namespace bt {

namespace {

// A stage to act on: the play stage, and only while it is being played.
LevelStage* PlayingStage() {
  LevelStage* stage = LevelStage::CurStageInst;
  return stage && stage->gameState() == GameState::Starting ? stage : nullptr;
}

}  // namespace

void Duck::Awake() {
  Primitives::Awake();
  animator = node()->GetComponent<DuckAnimator>();
  DuckSkin::ApplyInUse(node());  // the player's skin: sprites only, the body stays as built
  selfCol = node()->GetComponent<Collider2D>();
  if (rigidbody2D) rigidbody2D->SetCenterOfMass(centerOfMass);
  Node* trigger = node()->FindChild("Trigger");
  triggerColler = trigger ? trigger->GetComponent<Collider2D>() : nullptr;
  filter2D = ContactFilter2D{};
  filter2D.SetLayerMask(Layers::GetMask("Box"));
  filter2D.useTriggers = false;
  waterCols.fill(nullptr);
  if (LevelStage* stage = LevelStage::CurStageInst) {
    stage_ = stage;
    successToken_ = stage->SuccessEvent.Add([this] {
      if (animator) animator->Play("DuckSucess");
    });
  }
}

void Duck::OnDestroy() {
  // The duck can go before its stage (the out-of-world catcher).
  if (LevelStage* stage = stage_.Get()) stage->SuccessEvent.Remove(successToken_);
}

bool Duck::IsVisual() const { return PBase::IsInsideScreen(node()->Position()); }

void Duck::FixedUpdate() {
  if (isSleep || !triggerColler || !rigidbody2D) return;
  colsCount = triggerColler->OverlapCollider(filter2D, waterCols.data(), kMaxWaterCols);
  if (colsCount == 0) {
    // Out of the water the duck is an ordinary body again; left rising, it
    // would hang in the air with no collider once the water around it went.
    RestoreNormal();
    return;
  }
  forceVec.y = waterForce * static_cast<float>(colsCount);

  // Buried in still water: the pile would hold the duck down for ever, so it
  // slips up through the water with its body out of the way.
  Rigidbody2D* first = waterCols[0]->AttachedRigidbody();
  float firstSpeed = first ? first->Speed() : 0;
  if (colsCount == kMaxWaterCols && rigidbody2D->Speed() < 0.1f && firstSpeed < 1) {
    if (selfCol && selfCol->Enabled()) selfCol->SetEnabled(false);
    rigidbody2D->SetGravityScale(0);
    Vec3 p = node()->Position();
    node()->SetPosition({p.x, p.y + 2 * Time::fixedDeltaTime(), p.z});
    return;
  }
  RestoreNormal();
  rigidbody2D->AddForce(forceVec);
}

void Duck::RestoreNormal() {
  if (rigidbody2D->GravityScale() == 1) return;
  if (selfCol && !selfCol->Enabled()) selfCol->SetEnabled(true);
  rigidbody2D->SetGravityScale(1);
}

void Duck::Update() {
  if (isSleep) return;
  LevelStage* stage = PlayingStage();
  if (stage && !IsVisual()) stage->SetGameState(GameState::Fail);
}

void Duck::OnCollisionEnter2D(const Collision2D& collision) {
  if (!PlayingStage()) return;
  Node* other = collision.node();
  if (other && other->tag == "DynamicParticle") return;
  if (!rigidbody2D) return;
  // The speed it hit with: by the time the hook runs the bump has already
  // stopped the duck against a wall.
  Vec2 otherVelocity = collision.rigidbody ? collision.rigidbody->Velocity() : Vec2{};
  float hitSpeed = (otherVelocity - collision.relativeVelocity).Length();
  if (std::max(rigidbody2D->Speed(), hitSpeed) <= 1) return;
  Common::PlaySoundEffect("SFX:ga");
  if (animator) animator->Play("DuckCollosion");
}

}  // namespace bt
