/*
 * Hands out integer effect ids and maps each onto a voice of the audio system. Play takes an idle
 * source or adds one, starts a voice on it and stamps it with a new id and start time; the
 * per-effect calls look the id up through Find and forward to the voice. PostUpdate trims the
 * temporary sources a burst left behind. Music bypasses the sources and keeps a single voice
 * handle, while mutes and volumes are kept in the audio system's groups.
 */
#include "engine/audio/EffectPlayer.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace bt {

// Room for the pool and a few overlapping extras up front: effects start in the
// middle of a frame (a duck's bump), where the list should not have to grow.
EffectPlayer::EffectPlayer() {
  Engine::Get().GetOrAddSystem<AudioSystem>();
  sources_.reserve(kReserved);
}

// Stopped sources carry kNoEffect as their id, so without the first test a caller passing it would
// match one of them. The pointer holds only until sources_ is next changed.
EffectPlayer::Source* EffectPlayer::Find(int id) {
  if (id == kNoEffect) return nullptr;
  for (Source& s : sources_)
    if (s.id == id) return &s;
  return nullptr;
}

const EffectPlayer::Source* EffectPlayer::Find(int id) const { return const_cast<EffectPlayer*>(this)->Find(id); }

bool EffectPlayer::Idle(const Source& s) const {
  return !Audio().IsPlaying(s.voice) && !Audio().IsPaused(s.voice) &&
         Time::unscaledTime() - s.startedAt > kMinReuseTime;
}

int EffectPlayer::Play(const AudioClip::Ptr& clip, float volume, bool loop, float delay) {
  if (!clip || EffectsMuted()) return kNoEffect;
  auto it = std::find_if(sources_.begin(), sources_.end(), [this](const Source& s) { return Idle(s); });
  if (it == sources_.end()) {
    Source fresh;
    // Judged before the push: with a pool of 2, sizes 0 and 1 give lasting sources and the third
    // is temporary.
    fresh.temporary = sources_.size() >= static_cast<size_t>(kPoolSize);
    sources_.push_back(fresh);
    it = sources_.end() - 1;
  }
  Audio().Stop(it->voice);  // a finished voice is already gone; this only tidies a stale handle
  VoiceSettings vs;
  vs.volume = volume;
  vs.loop = loop;
  vs.delay = delay;
  vs.group = AudioGroup::Effects;
  it->voice = Audio().Start(clip, vs);
  // Overwriting the id retires the previous one, so a caller still holding it finds nothing and
  // cannot touch the new sound.
  it->id = ++lastId_;
  it->startedAt = Time::unscaledTime();
  return it->id;
}

void EffectPlayer::Stop(int id) {
  Source* s = Find(id);
  if (!s) return;
  Audio().Stop(s->voice);
  s->voice = 0;
  s->id = kNoEffect;
  // A source is only a record with a handle, so the voice has to be stopped before this. The erase
  // shifts later sources down and leaves s unusable.
  if (s->temporary) sources_.erase(sources_.begin() + (s - sources_.data()));
}

void EffectPlayer::StopAll() {
  for (Source& s : sources_) {
    Audio().Stop(s.voice);
    s.voice = 0;
    s.id = kNoEffect;
  }
  std::erase_if(sources_, [](const Source& s) { return s.temporary; });
}

bool EffectPlayer::IsPlaying(int id) const {
  const Source* s = Find(id);
  return s && Audio().IsPlaying(s->voice);
}

void EffectPlayer::Pause(int id) {
  if (Source* s = Find(id)) Audio().Pause(s->voice);
}

void EffectPlayer::Resume(int id) {
  if (Source* s = Find(id)) Audio().Resume(s->voice);
}

bool EffectPlayer::IsPaused(int id) const {
  const Source* s = Find(id);
  return s && Audio().IsPaused(s->voice);
}

void EffectPlayer::PostUpdate() {
  // Temporary sources exist only to let a burst of sounds overlap.
  if (sources_.size() <= static_cast<size_t>(kPoolSize)) return;
  // Lasting sources are never erased and temporary ones appear only on top of them, so the early
  // return above skips nothing that could be dropped.
  std::erase_if(sources_, [this](const Source& s) { return s.temporary && Idle(s); });
}

void EffectPlayer::PlayMusic(const AudioClip::Ptr& clip, float volume) {
  if (!clip) return;
  auto& audio = Audio();
  // Clips are compared by address. On a match only the volume changes and the track keeps its
  // position.
  if (audio.ClipOf(music_) == clip.get()) {
    audio.SetVolume(music_, volume);
    audio.Resume(music_);
    return;
  }
  audio.Stop(music_);
  VoiceSettings vs;
  vs.volume = volume;
  vs.loop = true;
  vs.group = AudioGroup::Music;
  music_ = audio.Start(clip, vs);
}

void EffectPlayer::StopMusic() {
  Audio().Stop(music_);
  music_ = 0;
}

void EffectPlayer::PauseMusic() { Audio().Pause(music_); }
void EffectPlayer::ResumeMusic() { Audio().Resume(music_); }
bool EffectPlayer::IsMusicPlaying() const { return Audio().IsPlaying(music_); }
bool EffectPlayer::IsMusicPaused() const { return Audio().IsPaused(music_); }
float EffectPlayer::MusicTime() const { return Audio().Position(music_); }
const AudioClip* EffectPlayer::MusicClip() const { return Audio().ClipOf(music_); }

void EffectPlayer::SetEffectsMuted(bool muted) { Audio().SetGroupMute(AudioGroup::Effects, muted); }
bool EffectPlayer::EffectsMuted() const { return Audio().GroupMuted(AudioGroup::Effects); }
void EffectPlayer::SetMusicMuted(bool muted) { Audio().SetGroupMute(AudioGroup::Music, muted); }
bool EffectPlayer::MusicMuted() const { return Audio().GroupMuted(AudioGroup::Music); }
void EffectPlayer::SetEffectsVolume(float volume) { Audio().SetGroupVolume(AudioGroup::Effects, volume); }
float EffectPlayer::EffectsVolume() const { return Audio().GroupVolume(AudioGroup::Effects); }
void EffectPlayer::SetMusicVolume(float volume) { Audio().SetGroupVolume(AudioGroup::Music, volume); }
float EffectPlayer::MusicVolume() const { return Audio().GroupVolume(AudioGroup::Music); }

}  // namespace bt
