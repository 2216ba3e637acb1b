// The sound table: which clip a sound key plays, looped or not, at what volume.
#pragma once

#include <string>

#include "content/ContentTable.h"

namespace bt {

struct SoundTemplate : ContentTable<SoundTemplate> {
  std::string key;                  ///< sound key, e.g. "SFX:intowater"
  std::string MutexSoundID;         ///< "" in every shipped row
  std::string MutexAndStopSoundID;  ///< "" in every shipped row
  std::string Name;                 ///< the audio clip's name
  float Delay = 0;                  ///< seconds before playing
  bool IsLoop = false;
  float Volume = 1.0f;  ///< 0..1

  static void Fill(TableDictionary<SoundTemplate>& dic);
};

}  // namespace bt
