/*
 * Plays sounds by key and remembers the latest effect id of each in s_soundIds, through which a
 * key can later be queried or stopped. Play does the work: table row, clip choice, exclusions,
 * then NimbusSound2D. The effects switch silences both Play and PlayClip; vibration has its own.
 */
#include "platform/sound/Common.h"

#include "engine/store/Store.h"

#include "content/SoundTemplate.h"
#include "content/TableLanguage.h"
#include "engine/core/Log.h"
#include "platform/host/NimbusUtils.h"
#include "platform/sound/NimbusSound2D.h"
#include "platform/sound/SoundClips.h"
#include "platform/sound/Voice.h"
#include "profile/UserModel.h"

namespace bt {

namespace {
// Empty parts are dropped and spaces are kept: "a,,b," gives a and b, an empty string gives none.
std::vector<std::string> SplitKeys(const std::string& keys) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= keys.size()) {
    size_t comma = keys.find(',', start);
    std::string k = keys.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!k.empty()) out.push_back(k);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}
}  // namespace

const std::string& Common::LocalizationAudioPath() {
  // Built once and kept, so a changed language shows only after Reset has emptied it.
  if (s_localization_audio_path.empty()) s_localization_audio_path = s_default_audio_path + TableLanguage::Name() + "/";
  return s_localization_audio_path;
}

int Common::Play(const std::string& soundKey, bool oneShot) {
  // 1. Effects switched off.
  if (!Voice::GetVoice()) return -1;
  // 2. The key's row.
  const SoundTemplate* row = SoundTemplate::Tem(soundKey);
  if (!row) {
    Log::Warning("not found SoundEffect key:" + soundKey);
    return -1;
  }
  // 3. One of its clips.
  std::string clipName = PickClipName(row->Name);
  // Empty when Name is empty or the picked part is, like the middle one of "a::b".
  if (clipName.empty()) {
    Log::Warning("没有指定的音效资源-播放失败:" + soundKey);
    return -1;
  }
  // 4. Keys that must not be playing.
  for (const std::string& other : SplitKeys(row->MutexSoundID)) {
    // Checked before step 5, so a sound refused here stops nothing. One-shot plays record no id
    // and go unseen by this check.
    if (IsPlaySoundEffect(other)) {
      Log::Warning("播放声音失败[被互斥掉了!]: " + other);
      return -1;
    }
  }
  // 5. Keys stopped first.
  for (const std::string& other : SplitKeys(row->MutexAndStopSoundID)) StopSoundEffect(other);
  // 6. The clip.
  AudioClip::Ptr clip = LoadSoundClip(clipName);
  if (!clip) return -1;
  // 7. Play it.
  if (oneShot) {
    NimbusSound2D::PlayEffect(clip, row->Volume, false, 0);
    // Returned even when the clip has started, as one-shots give no id.
    return -1;
  }
  int id = NimbusSound2D::PlayEffect(clip, row->Volume, row->IsLoop, row->Delay);
  if (id != -1) s_soundIds[soundKey] = id;
  return id;
}

int Common::PlaySoundEffect(const std::string& soundKey) { return Play(soundKey, false); }
void Common::PlaySoundEffectOneShot(const std::string& soundKey) { Play(soundKey, true); }

bool Common::IsPlaySoundEffect(const std::string& soundKey) {
  auto it = s_soundIds.find(soundKey);
  // An id can outlive its sound in the map, so the player must confirm that it still plays.
  return it != s_soundIds.end() && NimbusSound2D::IsPlaying(it->second);
}

void Common::StopSoundEffect(const std::string& soundKey) {
  auto it = s_soundIds.find(soundKey);
  if (it == s_soundIds.end()) return;
  NimbusSound2D::StopEffect(it->second);
  s_soundIds.erase(it);
}

int Common::PlayClip(const std::string& clipName) {
  if (!Voice::GetVoice()) return -1;
  AudioClip::Ptr clip = LoadSoundClip(clipName);
  if (!clip) return -1;
  int id = NimbusSound2D::PlayEffect(clip, 1.0f, false, 0);
  // The prefix keeps clip names apart from sound keys; StopSoundEffect("clip:fail") stops the clip
  // "fail".
  if (id != -1) s_soundIds["clip:" + clipName] = id;
  return id;
}

void Common::PauseEffect(int id) { NimbusSound2D::PauseEffect(id); }
void Common::ResumeEffect(int id) { NimbusSound2D::ResumeEffect(id); }

void Common::PlayVibration(int strength) {
  // The pouring emitter pulses every half second: read the switch from the
  // store only when the store has changed since.
  static uint64_t seenRevision = ~uint64_t{0};
  static bool on = true;
  if (Store::Revision() != seenRevision) {
    on = UserModel::GetBration();
    // Taken after GetBration, so that a store write inside that call would not count as a new
    // change.
    seenRevision = Store::Revision();
  }
  if (on) NimbusUtils::ImpactFeedback(strength);
}

void Common::Reset() {
  // Only the record goes: effects still playing are not stopped, but can no longer be reached by
  // key.
  s_soundIds.clear();
  s_localization_audio_path.clear();
  ForgetSoundClips();
}

}  // namespace bt
