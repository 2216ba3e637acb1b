// A sound that belongs to a node: set its clip and settings, then Play.
// Disabling or destroying the node stops it. With playOnAwake it starts each
// time it is enabled, which for a template's component means on creation.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace bt {

class AudioSource : public Component {
 public:
  AudioClip::Ptr clip;
  bool loop = false;
  /// 0..1; changes apply from the next frame while playing.
  float volume = 1;
  /// Silences the source while it keeps playing; changes apply from the next frame.
  bool mute = false;
  bool playOnAwake = false;
  AudioGroup group = AudioGroup::Effects;

  /// Starts the clip from its beginning (restarting it if it was playing).
  /// Without a clip it warns and does nothing.
  void Play();
  /// Same, after `seconds` of real time; counts as playing meanwhile.
  void PlayDelayed(float seconds);
  void Stop();
  void Pause();
  void UnPause();
  bool IsPlaying() const;
  bool IsPaused() const;
  /// Seconds into the clip.
  float Time() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  AudioSystem* System() const;
  AudioSystem::Voice voice_ = 0;
  float appliedVolume_ = 1;
  bool appliedMute_ = false;
};

}  // namespace bt
