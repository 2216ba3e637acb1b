/*
 * Runs one water disc from its first state to its return to the emitter. Awake caches the
 * components and enters WATER, SetState changes tint, gravity and layer together, and Update hands
 * the disc back once it is off screen. Discs are pooled, so leaving the screen deactivates the
 * node, while state NONE destroys it.
 */
#include "water/DynamicParticle.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "scene/PBase.h"
#include "water/ParticleGenerator.h"

namespace bt {

void DynamicParticle::Awake() {
  mTrans = node();
  rig = node()->GetComponent<Rigidbody2D>();
  col = node()->GetComponent<CircleCollider2D>();
  // Must be read before any state is set, because GAS overwrites the node's layer.
  liquidLayer = node()->layer;
  if (!particleImage) particleImage = node()->GetComponentInChildren<SpriteRenderer>(true);
  if (currentState == STATES::NONE) SetState(STATES::WATER);
}

void DynamicParticle::SetState(STATES newState) {
  // A recycled disc already in the wanted state leaves here, so TakeParticle has to clear its
  // velocity itself.
  if (newState == currentState) return;
  currentState = newState;
  startTime = Time::time();
  if (rig) rig->SetVelocity({0, 0});
  switch (newState) {
    case STATES::WATER:
      if (particleImage) particleImage->color = waterColor;
      if (rig) rig->SetGravityScale(1);
      node()->layer = liquidLayer;
      break;
    case STATES::GAS:
      if (particleImage) particleImage->color = gasColor;
      if (rig) rig->SetGravityScale(0);
      // Without a "Gas" layer the lookup is negative and the disc keeps its layer.
      if (int gas = Layers::NameToLayer("Gas"); gas >= 0) node()->layer = gas;
      break;
    case STATES::LAVA:
      if (particleImage) particleImage->color = lavaColor;
      if (rig) rig->SetGravityScale(0.3f);
      node()->layer = liquidLayer;
      break;
    case STATES::NONE:
      Engine::Destroy(node());
      break;
  }
}

bool DynamicParticle::IsVisual() const { return PBase::IsInsideScreen(mTrans->Position()); }

void DynamicParticle::Update() {
  if (IsVisual()) return;
  if (ParticleGenerator* emitter = ParticleGenerator::Inst) emitter->RemoveWaterPartical(this);
  else node()->SetActive(false);
}

void DynamicParticle::OnDestroy() {
  if (ParticleGenerator* emitter = ParticleGenerator::Inst) emitter->Forget(this);
}

}  // namespace bt
