/*
 * Keeps the two sound switches in the settings store and drives the background music on the shared
 * player. PlayNewBgMusic remembers the wanted key, then goes from table row to random clip to
 * loaded audio; the other calls pause, resume or restart from that remembered key.
 */
#include "platform/sound/Voice.h"

#include "content/SoundTemplate.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "platform/sound/NimbusSound2D.h"
#include "platform/sound/SoundClips.h"
#include "profile/GameSetting.h"

namespace bt {

// Every quack asks: read the switch from the store only when the store has
// changed since (a lookup allocates).
bool Voice::GetVoice() {
  // All ones serves as a revision not seen yet, so the first call reads the store.
  static uint64_t seenRevision = ~uint64_t{0};
  static bool on = true;
  if (Store::Revision() != seenRevision) {
    on = GameSetting::GetConfig(kVoiceKey, "1") == "1";
    seenRevision = Store::Revision();
  }
  return on;
}
void Voice::SetVoice(bool able) { GameSetting::SetConfig(kVoiceKey, std::string(able ? "1" : "0")); }
bool Voice::GetMusic() { return GameSetting::GetConfig(kMusicKey, "1") == "1"; }

void Voice::SetMusic(bool able, bool DoMusic) {
  GameSetting::SetConfig(kMusicKey, std::string(able ? "1" : "0"));
  if (!DoMusic) return;
  EffectPlayer& player = NimbusSound2D::Player();
  if (!able) {
    player.PauseMusic();
    IsPauseBackMusic = true;
    return;
  }
  // Switching back on continues the same track where it paused.
  if (player.IsMusicPaused()) {
    player.ResumeMusic();
    IsPauseBackMusic = false;
  } else if (!player.IsMusicPlaying()) {
    PlayNewBgMusic(BgMusicName);
  }
}

void Voice::PlayNewBgMusic(const std::string& musicName) {
  // With the effects switch off the call changes nothing, so BgMusicName keeps the earlier key.
  if (!GetVoice()) return;
  BgMusicName = musicName;
  IsPlayingBackMusic = true;
  IsPauseBackMusic = false;
  // Key and flags are set before this check so that SetMusic(true, true) can later start the track
  // requested while music was off.
  if (!GetMusic()) return;
  const SoundTemplate* row = SoundTemplate::Tem(musicName);
  if (!row) {
    Log::Warning("not found SoundEffect key:" + musicName);
    return;
  }
  std::string clipName = PickClipName(row->Name);
  if (clipName.empty()) return;
  EffectPlayer& player = NimbusSound2D::Player();
  const AudioClip* current = player.MusicClip();
  // The random pick may land on the clip already playing; it then runs on instead of starting
  // over.
  if (current && current->Name() == clipName && player.IsMusicPlaying()) return;
  AudioClip::Ptr clip = LoadSoundClip(clipName);
  if (!clip) return;
  Log::Info("PlayBackgroundMusic " + clip->Path());
  player.PlayMusic(clip, row->Volume);
}

void Voice::PlayBgMusic() { PlayNewBgMusic(BgMusicName); }

void Voice::PauseBackMusic() {
  NimbusSound2D::Player().PauseMusic();
  IsPauseBackMusic = true;
}

void Voice::Reset() {
  BgMusicName = "BGM:bg";
  IsPlayingBackMusic = false;
  IsPauseBackMusic = false;
}

}  // namespace bt
