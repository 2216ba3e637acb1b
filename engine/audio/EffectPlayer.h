// The game-wide player of sound effects and background music, as an engine
// system: Engine::Get().GetOrAddSystem<EffectPlayer>().
//
// Effects play on a small pool of sources and are named by ids counting up
// from 1 with every play. A source is reused once it is idle and started
// more than kMinReuseTime ago; when none is, another is added, and sources
// beyond the pool's size are temporary: dropped again once idle.
// Music is one looping source of its own. Effects and music each have a
// volume and a mute switch; muted effects do not start at all, muted music
// keeps its place silently so unmuting continues the same bar.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace bt {

class EffectPlayer : public EngineSystem {
 public:
  /// What Play returns when nothing started.
  static constexpr int kNoEffect = -1;
  /// Sources kept even when idle.
  static constexpr int kPoolSize = 2;
  /// Sources the list has room for before it grows.
  static constexpr int kReserved = 8;
  /// Seconds a source must have been started for before it is reused.
  static constexpr float kMinReuseTime = 0.1f;

  /// Creates the audio system with it, so no system is added in the middle of a frame phase.
  EffectPlayer();

  /// Plays a clip; its effect id, or kNoEffect when effects are muted or the clip is null.
  int Play(const AudioClip::Ptr& clip, float volume = 1, bool loop = false, float delay = 0);
  void Stop(int id);
  void StopAll();
  bool IsPlaying(int id) const;
  void Pause(int id);
  void Resume(int id);
  bool IsPaused(int id) const;
  /// Sources in the pool, temporary ones included.
  size_t PoolSize() const { return sources_.size(); }

  /// Starts the clip looping as the music. The same clip already playing
  /// carries on (resuming it if paused); another clip replaces it.
  void PlayMusic(const AudioClip::Ptr& clip, float volume = 1);
  void StopMusic();
  void PauseMusic();
  void ResumeMusic();
  bool IsMusicPlaying() const;
  bool IsMusicPaused() const;
  /// Seconds into the music track (wrapping at each loop).
  float MusicTime() const;
  /// The clip on the music source (also while paused); null when stopped.
  const AudioClip* MusicClip() const;

  void SetEffectsMuted(bool muted);
  bool EffectsMuted() const;
  void SetMusicMuted(bool muted);
  bool MusicMuted() const;
  /// 0..1 on top of each sound's own volume.
  void SetEffectsVolume(float volume);
  float EffectsVolume() const;
  void SetMusicVolume(float volume);
  float MusicVolume() const;

  int Order() const override { return -80; }
  void PostUpdate() override;

 private:
  struct Source {
    AudioSystem::Voice voice = 0;
    int id = kNoEffect;
    float startedAt = 0;  // unscaled seconds
    bool temporary = false;
  };
  Source* Find(int id);
  const Source* Find(int id) const;
  bool Idle(const Source& s) const;
  AudioSystem& Audio() const { return AudioSystem::Get(); }

  std::vector<Source> sources_;
  int lastId_ = 0;
  AudioSystem::Voice music_ = 0;
};

}  // namespace bt
