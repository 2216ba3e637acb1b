/*
 * Fills the sound table with one row per key, where the clip name is the part of the key after the
 * colon, as in "SFX:star" playing "star".
 */
#include "content/SoundTemplate.h"

namespace bt {

void SoundTemplate::Fill(TableDictionary<SoundTemplate>& dic) {
  //        key              mutex mutexAndStop Name        Delay IsLoop Volume
  dic.Add({{}, "Common:button", "", "", "button", 0.0f, false, 1.0f});
  // Background music is marked as looping, so the row itself sets no end to it.
  dic.Add({{}, "BGM:bg", "", "", "bg", 0.0f, true, 1.0f});
  dic.Add({{}, "SFX:portal", "", "", "portal", 0.0f, false, 1.0f});
  dic.Add({{}, "SFX:star", "", "", "star", 0.0f, false, 1.0f});
  dic.Add({{}, "SFX:intowater", "", "", "intowater", 0.0f, false, 1.0f});
  // The one looping effect: its length is not fixed by the clip.
  dic.Add({{}, "SFX:draw", "", "", "draw", 0.0f, true, 1.0f});
  dic.Add({{}, "SFX:win", "", "", "win", 0.0f, false, 1.0f});
  dic.Add({{}, "SFX:ga", "", "", "ga", 0.0f, false, 1.0f});
}

}  // namespace bt
