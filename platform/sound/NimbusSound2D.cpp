/*
 * Forwards effect calls to the engine's EffectPlayer, which is created on first request, so they
 * work with or without a live component.
 */
#include "platform/sound/NimbusSound2D.h"

#include "engine/core/Engine.h"

namespace bt {

EffectPlayer& NimbusSound2D::Player() { return *Engine::Get().GetOrAddSystem<EffectPlayer>(); }

void NimbusSound2D::Awake() {
  inst_ = this;
  Player();  // create the player now, not in the middle of a frame phase
}

void NimbusSound2D::OnDestroy() {
  // A newer instance may already have taken inst_ in its Awake; the older one must not clear it.
  if (inst_ == this) inst_ = nullptr;
}

int NimbusSound2D::PlayEffect(const AudioClip::Ptr& clip, float volume, bool loop, float delay) {
  return Player().Play(clip, volume, loop, delay);
}
void NimbusSound2D::StopEffect(int id) { Player().Stop(id); }
bool NimbusSound2D::IsPlaying(int id) { return Player().IsPlaying(id); }
void NimbusSound2D::PauseEffect(int id) { Player().Pause(id); }
void NimbusSound2D::ResumeEffect(int id) { Player().Resume(id); }

}  // namespace bt
