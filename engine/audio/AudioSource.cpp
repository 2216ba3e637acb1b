/*
 * Forwards a node's playback calls to the AudioSystem through one voice handle, where 0 means
 * none. Play copies the settings into a new voice; LateUpdate afterwards passes on changes of
 * volume and mute only, so a new clip, loop or group waits for the next Play. A voice that ended
 * by itself leaves its old handle here, which the system no longer recognises.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace bt {

AudioSystem* AudioSource::System() const {
  // Only looked up, never created: stopping needs no audio system that does not exist yet.
  Engine* e = Engine::Current();
  return e ? e->GetSystem<AudioSystem>() : nullptr;
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float seconds) {
  if (!clip) {
    Log::Warning("AudioSource on " + (node() ? node()->name : std::string("?")) + " has no clip to play");
    return;
  }
  // Ends the previous voice, whose handle would otherwise be overwritten and could not be stopped
  // from here.
  Stop();
  VoiceSettings s;
  s.volume = volume;
  s.loop = loop;
  s.delay = seconds;
  s.mute = mute;
  s.group = group;
  voice_ = AudioSystem::Get().Start(clip, s);
  // Remembers what the voice started with, so LateUpdate acts only on later changes.
  appliedVolume_ = volume;
  appliedMute_ = mute;
}

void AudioSource::Stop() {
  if (!voice_) return;
  if (auto* sys = System()) sys->Stop(voice_);
  voice_ = 0;
}

void AudioSource::Pause() {
  if (auto* sys = System(); sys && voice_) sys->Pause(voice_);
}

void AudioSource::UnPause() {
  if (auto* sys = System(); sys && voice_) sys->Resume(voice_);
}

bool AudioSource::IsPlaying() const {
  auto* sys = System();
  return sys && voice_ && sys->IsPlaying(voice_);
}

bool AudioSource::IsPaused() const {
  auto* sys = System();
  return sys && voice_ && sys->IsPaused(voice_);
}

float AudioSource::Time() const {
  auto* sys = System();
  return sys && voice_ ? sys->Position(voice_) : 0.0f;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// After OnDisable has stopped the voice, this finds the handle at 0 and returns at once.
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::LateUpdate() {
  if (!voice_ || (volume == appliedVolume_ && mute == appliedMute_)) return;
  if (auto* sys = System()) {
    sys->SetVolume(voice_, volume);
    sys->SetMute(voice_, mute);
  }
  appliedVolume_ = volume;
  appliedMute_ = mute;
}

}  // namespace bt
