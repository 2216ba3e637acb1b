/*
 * Reacts to what enters the tub's trigger: water particles go back to their emitter, fast bodies
 * splash, and the player's arrival moves the stage to Success. The bubbles and rising water are
 * not started there; they hang on the stage's SuccessEvent, subscribed in Awake and released in
 * OnDestroy.
 */
#include "water/Bathtub.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Template.h"
#include "level/LevelStage.h"
#include "level/factory/KindRegistration.h"
#include "platform/sound/Common.h"
#include "water/DynamicParticle.h"
#include "water/ParticleGenerator.h"

BRIMTIDE_KIND(Bathtub)

namespace bt {

void Bathtub::Awake() {
  Primitives::Awake();
  qipao = node()->FindChild("qipao");
  if (LevelStage* stage = LevelStage::CurStageInst) {
    stage_ = stage;
    successToken_ = stage->SuccessEvent.Add([this] { SuccessReaction(); });
  }
}

void Bathtub::OnDestroy() {
  // The handler captures this, so it must not outlive the tub. The token belongs to the stage
  // subscribed to in Awake, which need not be the current one any more.
  if (LevelStage* stage = stage_.Get()) stage->SuccessEvent.Remove(successToken_);
}

void Bathtub::OnTriggerEnter2D(Collider2D* other) {
  if (!other || isSleep) return;
  // Trigger zones (the duck's water counter) are not bodies entering the tub;
  // taking them would splash twice for one duck.
  if (other->IsTrigger()) return;
  Node* n = other->node();
  if (n->tag == "DynamicParticle") {
    if (ParticleGenerator* emitter = ParticleGenerator::Inst)
      emitter->RemoveWaterPartical(n->GetComponent<DynamicParticle>());
  } else if (Rigidbody2D* body = other->AttachedRigidbody(); body && body->Speed() > kSplashSpeed) {
    Splash(n->Position().x);
  }
  // Kept apart from the splash test, so speed does not matter for winning: at speed 3 the duck
  // splashes and wins, at 1 it just wins.
  if (n->tag == "Player") {
    LevelStage* stage = LevelStage::CurStageInst;
    // Only a running attempt can be won; a repeated entry or one after a failure changes nothing.
    if (stage && stage->gameState() == GameState::Starting) stage->SetGameState(GameState::Success);
  }
}

void Bathtub::Splash(float x) {
  LevelStage* stage = LevelStage::CurStageInst;
  Node* parent = stage ? stage->GameObjParent : node()->Parent();
  auto made = Templates::Instantiate(kSplashPath, parent);
  if (made) {
    Vec3 p = node()->Position();
    (*made)->SetPosition({x, p.y + originalScale.y * 0.5f, 0});
    Engine::Destroy(*made, kSplashLife);
  } else {
    Log::Error("<color=red>splash effect missing: " + made.error() + "</color>");
  }
  Common::PlaySoundEffect("SFX:intowater");
}

void Bathtub::SuccessReaction() {
  if (qipao) qipao->SetActive(true);
  if (Node* water = node()->FindChild("bathtubWater")) DOScaleY(water, 1.8f, 1.5f);
  Common::PlayVibration(3);
}

}  // namespace bt
