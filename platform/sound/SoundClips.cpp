#include "platform/sound/SoundClips.h"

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

std::string PickClipName(const std::string& names) {
  auto list = SplitClipNames(names);
  if (list.empty()) return "";
  return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

AudioClip::Ptr LoadSoundClip(const std::string& clipName) {
  std::string localized = Common::LocalizationAudioPath() + clipName;
  std::string fallback = Common::s_default_audio_path + clipName;
  if (auto clip = AudioClip::Load(localized)) return *clip;
  if (auto clip = AudioClip::Load(fallback)) return *clip;
  Log::Warning("未找到  Audio Clip :" + localized + " 和 " + fallback);
  return nullptr;
}

}  // namespace bt
