// The player's two sound switches (effects, music) and the background music.
#pragma once

#include <string>

namespace bt {

class Voice {
 public:
  /// Stored as "1"/"0" through GameSetting; both default to on.
  static constexpr const char* kVoiceKey = "GameSetting_voice";
  static constexpr const char* kMusicKey = "GameSetting_music";

  static inline std::string BgMusicName = "BGM:bg";
  static inline bool IsPlayingBackMusic = false;
  static inline bool IsPauseBackMusic = false;

  static bool GetVoice();
  static void SetVoice(bool able);
  static bool GetMusic();
  /// Stores the switch; with DoMusic also pauses, starts or resumes the music.
  static void SetMusic(bool able, bool DoMusic);
  /// Starts the background music of a sound key (one of its clips at random).
  static void PlayNewBgMusic(const std::string& musicName);
  /// Starts BgMusicName again.
  static void PlayBgMusic();
  static void PauseBackMusic();

  /// Back to the start-of-run state (tests).
  static void Reset();
};

}  // namespace bt
