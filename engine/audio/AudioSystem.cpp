/*
 * Runs voices on the engine's clock and lets the mixer sound them where it can. Start fills a
 * reusable slot and returns a handle to it; PreUpdate then counts down delays, advances positions
 * and frees voices that reach their clip's length. A channel of -1 marks a voice that is unheard
 * but keeps the same timing. Changes of volume or pause are stored in the slot and passed to its
 * channel if it has one.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"

namespace bt {

namespace {
// A handle holds the slot number plus one in its low 32 bits and the slot's generation in the high
// 32. The first slot in generation 3 gives 0x300000001.
uint32_t IndexOf(AudioSystem::Voice v) { return static_cast<uint32_t>(v & 0xFFFFFFFFu); }
uint32_t GenerationOf(AudioSystem::Voice v) { return static_cast<uint32_t>(v >> 32); }
}  // namespace

AudioSystem& AudioSystem::Get() { return *Engine::Get().GetOrAddSystem<AudioSystem>(); }

AudioSystem::~AudioSystem() { StopAll(); }

AudioSystem::Slot* AudioSystem::Find(Voice v) {
  uint32_t index = IndexOf(v);
  if (index == 0 || index > slots_.size()) return nullptr;
  Slot& s = slots_[index - 1];
  // The generation must match as well, so a handle to an ended voice does not reach the voice that
  // reused its slot.
  return s.used && s.generation == GenerationOf(v) ? &s : nullptr;
}

const AudioSystem::Slot* AudioSystem::Find(Voice v) const { return const_cast<AudioSystem*>(this)->Find(v); }

AudioSystem::Voice AudioSystem::Start(const AudioClip::Ptr& clip, const VoiceSettings& settings) {
  if (!clip) return 0;
  AudioDevice::Open();
  auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.used; });
  if (free == slots_.end()) {
    // Growing may move the slots in memory, so a Slot pointer must not be kept across a call to
    // Start.
    slots_.emplace_back();
    free = slots_.end() - 1;
  }
  Slot& s = *free;
  // Raised on each use, which makes handles from the slot's earlier voices invalid.
  ++s.generation;
  s.used = true;
  s.sounding = false;
  s.paused = false;
  s.position = 0;
  s.channel = -1;
  s.settings = settings;
  s.settings.volume = std::clamp(settings.volume, 0.0f, 1.0f);
  s.delayLeft = std::max(0.0f, settings.delay);
  s.clip = clip;
  if (s.delayLeft <= 0) BeginSounding(s);
  uint32_t index = static_cast<uint32_t>(free - slots_.begin()) + 1;
  return (static_cast<Voice>(s.generation) << 32) | index;
}

void AudioSystem::BeginSounding(Slot& s) {
  // Set before the checks below, so the voice's clock runs even when nothing can be heard.
  s.sounding = true;
  if (!AudioDevice::IsAudible() || !s.clip->Chunk() || s.clip->Generation() != AudioDevice::Generation()) return;
  s.channel = AudioDevice::AcquireChannel();
  if (s.channel < 0) return;
  // Comes before playing, because a reused channel still has the volume of its last voice.
  ApplyVolume(s);
  if (Mix_PlayChannel(s.channel, s.clip->Chunk(), s.settings.loop ? -1 : 0) < 0) {
    // The mixer refused; the voice still plays out its length unheard.
    AudioDevice::ReleaseChannel(s.channel);
    s.channel = -1;
  }
}

// An explicit stop halts the channel; a voice that reached its end passes false to let the tail
// ring out.
void AudioSystem::Free(Slot& s, bool halt) {
  if (s.channel >= 0) {
    if (halt) Mix_HaltChannel(s.channel);
    // Without a halt the channel may still sound its last milliseconds; it is
    // reused only once the mixer reports it quiet.
    AudioDevice::ReleaseChannel(s.channel);
    s.channel = -1;
  }
  s.used = false;
  // Lets go of the clip, which an idle slot would otherwise keep in memory.
  s.clip.reset();
}

void AudioSystem::ApplyVolume(const Slot& s) const {
  if (s.channel < 0) return;
  const Group& g = groups_[static_cast<int>(s.settings.group)];
  // Either mute wins. Otherwise the volumes multiply: 0.5 in a group at 0.5 gives 0.25, which is
  // 32 on the mixer's scale of 128.
  float v = (s.settings.mute || g.mute) ? 0.0f : s.settings.volume * g.volume;
  Mix_Volume(s.channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void AudioSystem::Stop(Voice v) {
  if (Slot* s = Find(v)) Free(*s, true);
}

void AudioSystem::StopAll() {
  for (Slot& s : slots_)
    if (s.used) Free(s, true);
}

void AudioSystem::Pause(Voice v) {
  Slot* s = Find(v);
  if (!s || s->paused) return;
  // Also holds a voice still in its delay, since PreUpdate skips paused slots and the countdown
  // stands still.
  s->paused = true;
  if (s->channel >= 0) Mix_Pause(s->channel);
}

void AudioSystem::Resume(Voice v) {
  Slot* s = Find(v);
  if (!s || !s->paused) return;
  s->paused = false;
  if (s->channel >= 0) Mix_Resume(s->channel);
}

// A voice waiting for its delay counts as playing.
bool AudioSystem::IsPlaying(Voice v) const {
  const Slot* s = Find(v);
  return s && !s->paused;
}

bool AudioSystem::IsPaused(Voice v) const {
  const Slot* s = Find(v);
  return s && s->paused;
}

float AudioSystem::Position(Voice v) const {
  const Slot* s = Find(v);
  if (!s) return 0;
  float d = s->clip->Duration();
  // A looping voice's position keeps growing, so it is wrapped here: 7.5 seconds into a 3-second
  // clip reads as 1.5.
  return s->settings.loop && d > 0 ? std::fmod(s->position, d) : s->position;
}

const AudioClip* AudioSystem::ClipOf(Voice v) const {
  const Slot* s = Find(v);
  return s ? s->clip.get() : nullptr;
}

void AudioSystem::SetVolume(Voice v, float volume) {
  if (Slot* s = Find(v)) {
    s->settings.volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume(*s);
  }
}

void AudioSystem::SetMute(Voice v, bool mute) {
  if (Slot* s = Find(v)) {
    s->settings.mute = mute;
    ApplyVolume(*s);
  }
}

void AudioSystem::SetGroupVolume(AudioGroup g, float volume) {
  groups_[static_cast<int>(g)].volume = std::clamp(volume, 0.0f, 1.0f);
  // Updates running voices at once; one that begins later picks up the group's volume in
  // BeginSounding.
  for (const Slot& s : slots_)
    if (s.used && s.settings.group == g) ApplyVolume(s);
}

void AudioSystem::SetGroupMute(AudioGroup g, bool mute) {
  groups_[static_cast<int>(g)].mute = mute;
  for (const Slot& s : slots_)
    if (s.used && s.settings.group == g) ApplyVolume(s);
}

size_t AudioSystem::ActiveVoiceCount() const {
  return static_cast<size_t>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.used; }));
}

void AudioSystem::PreUpdate() {
  // Unscaled time keeps voices in step with the device when game time is slowed or stopped.
  const float dt = Time::unscaledDeltaTime();
  for (Slot& s : slots_) {
    if (!s.used || s.paused) continue;
    if (!s.sounding) {
      s.delayLeft -= dt;
      if (s.delayLeft > 0) continue;
      // With 0.010 seconds left and a frame of 0.016, delayLeft becomes -0.006 and the voice
      // starts at position 0.006.
      s.position = -s.delayLeft;  // the part of this frame after the delay ran out
      BeginSounding(s);
      continue;
    }
    s.position += dt;
    if (!s.settings.loop && s.position >= s.clip->Duration()) {
      // Only marks the slot as unused and removes nothing from the vector, so the loop can go on.
      Free(s, false);
      continue;
    }
    // The device finished first (a stalled frame, say): free the channel but
    // keep the voice to its length, so the game sees the same timing.
    if (s.channel >= 0 && !Mix_Playing(s.channel)) {
      AudioDevice::ReleaseChannel(s.channel);
      s.channel = -1;
    }
  }
}

}  // namespace bt
