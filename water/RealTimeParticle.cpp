#include "water/RealTimeParticle.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace bt {

void RealTimeParticle::Awake() {
  _particle = node()->GetComponent<ParticleSystem>();
  systems_ = node()->GetComponentsInChildren<ParticleSystem>(true);
}

void RealTimeParticle::Update() {
  // Each system already advances by the frame's game time; the difference
  // makes the total the real time, so a paused game still sees it move and a
  // running one does not see it move twice as fast.
  float extra = Time::unscaledDeltaTime() - Time::deltaTime();
  if (extra <= 0) return;
  for (ParticleSystem* ps : systems_)
    if (ps->IsActiveAndEnabled() && !ps->useUnscaledTime) ps->Simulate(extra);
}

}  // namespace bt
