// The game's clips, one recipe each. Names are the clip names the sound
// table uses ("intowater" is played by the key "SFX:intowater").
#pragma once

#include <string>
#include <vector>

#include "tools/synth/Dsp.h"

namespace synth {

struct ClipRecipe {
  const char* name;
  Buffer (*render)();
};

Buffer Button();
Buffer NewButton();
Buffer Portal();
Buffer Star();
Buffer IntoWater();
Buffer Draw();
Buffer Win();
Buffer Ga();
Buffer Pop();
Buffer Fail();
Buffer Coins();
Buffer Award();
/// The background music loop.
Buffer Bg();

const std::vector<ClipRecipe>& AllClips();

}  // namespace synth
