// Choosing and loading the clip of a sound key.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace bt {

/// "a:b" -> {"a", "b"}; "" -> {}.
std::vector<std::string> SplitClipNames(const std::string& names);
/// One of the names uniformly at random ("" when there are none).
std::string PickClipName(const std::string& names);
/// The clip from the localised folder, else from "Audio/"; logs
/// "未找到  Audio Clip :{0} 和 {1}" with both paths and returns null when neither exists.
/// A clip found once is kept (per localised folder) and handed out again.
AudioClip::Ptr LoadSoundClip(const std::string& clipName);
/// Drops the kept clips (Common::Reset).
void ForgetSoundClips();

}  // namespace bt
