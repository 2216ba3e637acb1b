// Playing voices: one clip sounding at a volume, once or in a loop, after an
// optional delay. Audio sources and the effect player are built on it.
//
// A voice's life is kept on the engine's unscaled clock (real time, simulated
// in headless runs): it plays for its clip's length from the frame it
// started, whether or not a device is heard. The time scale does not slow it,
// as it does not slow a sound coming out of a speaker.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace bt {

/// Voices belong to a group whose volume and mute apply on top of their own.
enum class AudioGroup { Effects = 0, Music = 1 };

struct VoiceSettings {
  /// 0..1, multiplied by the group's volume.
  float volume = 1;
  bool loop = false;
  /// Seconds (unscaled) before the voice starts sounding; it counts as playing meanwhile.
  float delay = 0;
  bool mute = false;
  AudioGroup group = AudioGroup::Effects;
};

class AudioSystem : public EngineSystem {
 public:
  /// 0 is never a voice.
  using Voice = uint64_t;

  /// The running engine's audio system (created on first use).
  static AudioSystem& Get();

  ~AudioSystem() override;

  /// Starts a voice; 0 when the clip is null.
  Voice Start(const AudioClip::Ptr& clip, const VoiceSettings& settings);
  /// Stops at once and forgets the voice. Unknown or ended voices are ignored.
  void Stop(Voice v);
  void StopAll();
  void Pause(Voice v);
  void Resume(Voice v);
  /// From Start (its delay included) until it ends or is stopped; false while paused.
  bool IsPlaying(Voice v) const;
  bool IsPaused(Voice v) const;
  /// Seconds into the clip (0 while waiting out the delay); wraps for loops.
  float Position(Voice v) const;
  const AudioClip* ClipOf(Voice v) const;
  void SetVolume(Voice v, float volume);
  void SetMute(Voice v, bool mute);

  void SetGroupVolume(AudioGroup g, float volume);
  float GroupVolume(AudioGroup g) const { return groups_[static_cast<int>(g)].volume; }
  void SetGroupMute(AudioGroup g, bool mute);
  bool GroupMuted(AudioGroup g) const { return groups_[static_cast<int>(g)].mute; }

  /// Voices started and not ended (paused ones included).
  size_t ActiveVoiceCount() const;

  int Order() const override { return -90; }
  void PreUpdate() override;

 private:
  struct Slot {
    uint32_t generation = 0;
    bool used = false;
    bool sounding = false;  // delay over
    bool paused = false;
    float delayLeft = 0;
    float position = 0;
    int channel = -1;
    VoiceSettings settings;
    AudioClip::Ptr clip;
  };
  struct Group {
    float volume = 1;
    bool mute = false;
  };

  Slot* Find(Voice v);
  const Slot* Find(Voice v) const;
  void BeginSounding(Slot& s);
  void Free(Slot& s, bool halt);
  void ApplyVolume(const Slot& s) const;

  std::vector<Slot> slots_;
  Group groups_[2];
};

}  // namespace bt
