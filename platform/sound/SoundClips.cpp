#include "platform/sound/SoundClips.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "platform/sound/Common.h"

namespace bt {

std::vector<std::string> SplitClipNames(const std::string& names) {
  std::vector<std::string> out;
  if (names.empty()) return out;
  size_t start = 0;
  while (true) {
    size_t colon = names.find(':', start);
    out.push_back(names.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return out;
}

// Picks without building the list: a bump's quack is played mid-frame, where
// nothing may be allocated (the names are short enough to stay inline).
std::string PickClipName(const std::string& names) {
  if (names.empty()) return "";
  int count = 1 + static_cast<int>(std::count(names.begin(), names.end(), ':'));
  int pick = Random::Range(0, count);
  size_t start = 0;
  for (int k = 0; k < pick; ++k) start = names.find(':', start) + 1;
  size_t end = names.find(':', start);
  return names.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

namespace {
// Clips found, by name, for the localised folder they were looked up for: the
// same quack is played again and again and resolving its path allocates.
struct ClipCache {
  std::string folder;
  std::map<std::string, AudioClip::Ptr, std::less<>> clips;
};
ClipCache& Cache() {
  static ClipCache cache;
  return cache;
}
}  // namespace

AudioClip::Ptr LoadSoundClip(const std::string& clipName) {
  ClipCache& cache = Cache();
  if (cache.folder != Common::LocalizationAudioPath()) {
    cache.clips.clear();
    cache.folder = Common::LocalizationAudioPath();
  }
  if (auto it = cache.clips.find(clipName); it != cache.clips.end()) return it->second;
  std::string localized = Common::LocalizationAudioPath() + clipName;
  std::string fallback = Common::s_default_audio_path + clipName;
  AudioClip::Ptr found;
  if (auto clip = AudioClip::Load(localized)) {
    found = *clip;
  } else if (auto clip = AudioClip::Load(fallback)) {
    found = *clip;
  }
  if (!found) {
    Log::Warning("未找到  Audio Clip :" + localized + " 和 " + fallback);
    return nullptr;
  }
  cache.clips.emplace(clipName, found);
  return found;
}

void ForgetSoundClips() { Cache().clips.clear(); }

}  // namespace bt
