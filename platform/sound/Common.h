// Sounds by key ("SFX:intowater", "Common:button") through the sound table,
// and the short haptic pulse.
#pragma once

#include <map>
#include <string>

namespace bt {

class Common {
 public:
  static inline const std::string s_default_audio_path = "Audio/";

  /// Plays a sound key; its effect id, or -1 when nothing was started.
  static int PlaySoundEffect(const std::string& soundKey);
  /// Fire and forget: no id is kept for the key.
  static void PlaySoundEffectOneShot(const std::string& soundKey);
  static bool IsPlaySoundEffect(const std::string& soundKey);
  static void StopSoundEffect(const std::string& soundKey);
  static void PauseEffect(int id);
  static void ResumeEffect(int id);
  static void PlayVibration(int strength);
  /// Plays a clip of "Audio/" by its name, for the game's own cues that have
  /// no row in the sound table (the fail cue "fail"); nothing while effects are
  /// off. Its effect id is kept under "clip:" + the name.
  static int PlayClip(const std::string& clipName);

  /// "Audio/" + the configured language + "/".
  static const std::string& LocalizationAudioPath();
  /// The effect id of each key's latest play.
  static std::map<std::string, int>& SoundIds() { return s_soundIds; }
  static void Reset();

 private:
  static int Play(const std::string& soundKey, bool oneShot);
  static inline std::map<std::string, int> s_soundIds;
  static inline std::string s_localization_audio_path;
};

}  // namespace bt
