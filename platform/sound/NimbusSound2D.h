// The effect player: a component on the start-up object that owns the audio
// sources. It fronts the engine's EffectPlayer, which keeps the pool of
// EFFECT_SOURCE_POOL_SIZE sources reused after EFFECT_MIN_PLAY_TIME, hands
// out effect ids from 1 and owns the looping music source.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/EffectPlayer.h"
#include "engine/core/Component.h"

namespace bt {

class NimbusSound2D : public Component {
 public:
  static constexpr int EFFECT_SOURCE_POOL_SIZE = EffectPlayer::kPoolSize;
  static constexpr float EFFECT_MIN_PLAY_TIME = EffectPlayer::kMinReuseTime;

  /// The live instance, or null before the start-up object made one.
  static NimbusSound2D* Inst() { return inst_; }
  /// The player sounds go through: the instance's, or the engine's when there is no instance.
  static EffectPlayer& Player();

  void Awake() override;
  void OnDestroy() override;

  /// Starts a clip after `delay` seconds; its effect id, or -1 when nothing started.
  static int PlayEffect(const AudioClip::Ptr& clip, float volume, bool loop, float delay);
  static void StopEffect(int id);
  static bool IsPlaying(int id);
  static void PauseEffect(int id);
  static void ResumeEffect(int id);

 private:
  static inline NimbusSound2D* inst_ = nullptr;
};

}  // namespace bt
