/*
 * Loads sounds and keeps them in a cache keyed by resource path without extension, so repeated
 * requests share one clip. Load makes sure the device is open, looks in the cache, then decodes
 * through the mixer or, when there is none, only measures a WAV file. Failures are returned and
 * not cached, so the next request tries the file again.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>

#include "engine/audio/AudioDevice.h"
#include "engine/resources/Resources.h"

namespace bt {

namespace {

using R = Result<AudioClip::Ptr>;

using ClipCache = std::map<std::string, AudioClip::Ptr, std::less<>>;

ClipCache& Cache() {
  // Never destroyed: the device's exit handler empties it, and it must still
  // exist then, whatever order static objects are torn down in.
  static ClipCache* cache = new ClipCache();
  return *cache;
}

// Removes one known extension: "Audio/pop.wav" becomes "Audio/pop". The match is case-sensitive,
// and a path that is nothing but the extension stays whole.
std::string_view WithoutExtension(std::string_view path) {
  for (std::string_view ext : {".wav", ".ogg"})
    if (path.size() > ext.size() && path.ends_with(ext)) return path.substr(0, path.size() - ext.size());
  return path;
}

/// Length of a WAV file read without a mixer (the no-device fallback).
bool TimeWav(const std::string& file, float& seconds, std::string& error) {
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &format, &buffer, &length)) {
    error = SDL_GetError();
    return false;
  }
  SDL_FreeWAV(buffer);
  int frame = (SDL_AUDIO_BITSIZE(format.format) / 8) * format.channels;
  // For 16-bit stereo a frame is 2 * 2 = 4 bytes, so 176400 bytes at 44100 Hz last one second. A
  // zero frame size or rate gives length 0 instead of a division by zero.
  seconds = frame > 0 && format.freq > 0 ? static_cast<float>(length) / frame / format.freq : 0.0f;
  return true;
}

}  // namespace

R AudioClip::Load(std::string_view resourcePath) {
  std::string_view path = WithoutExtension(resourcePath);
  // Must come before the clip is stamped below, because opening the device raises the generation.
  AudioDevice::Open();
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;

  auto file = Resources::Resolve(path, {".wav", ".ogg"});
  if (!file) return R::Fail("audio clip not found: " + std::string(path) + " (.wav or .ogg)");

  Ptr clip(new AudioClip());
  clip->path_ = std::string(path);
  clip->generation_ = AudioDevice::Generation();
  std::string fileName = file->string();
  if (AudioDevice::CanDecode()) {
    clip->chunk_ = Mix_LoadWAV(fileName.c_str());
    if (!clip->chunk_) return R::Fail("cannot decode audio clip " + fileName + ": " + Mix_GetError());
    // The mixer converts samples to its output format while loading, so the length follows from
    // the device's frame size and rate, not the file's.
    int frame = AudioDevice::BytesPerSample() * AudioDevice::OutputChannels();
    clip->duration_ = static_cast<float>(clip->chunk_->alen) / frame / AudioDevice::Frequency();
  } else {
    std::string error;
    // An .ogg file fails here with no further detail. A WAV passes with a null chunk, so its
    // voices run unheard for the right length.
    if (file->extension() != ".wav" || !TimeWav(fileName, clip->duration_, error))
      return R::Fail("cannot read audio clip " + fileName + " without an audio mixer" +
                     (error.empty() ? "" : ": " + error));
  }
  cache.emplace(clip->path_, clip);
  return clip;
}

R AudioClip::LoadLocalized(std::string_view name, std::string_view language) {
  std::string fallback = "Audio/" + std::string(name);
  if (language.empty()) return Load(fallback);
  std::string localized = "Audio/" + std::string(language) + "/" + std::string(name);
  // Only existence decides: a localized file that is there but cannot be decoded is an error,
  // without falling back.
  if (Resources::Exists(WithoutExtension(localized), {".wav", ".ogg"})) return Load(localized);
  if (!Resources::Exists(WithoutExtension(fallback), {".wav", ".ogg"}))
    return R::Fail("audio clip not found: " + localized + " or " + fallback);
  return Load(fallback);
}

void AudioClip::ClearCache() { Cache().clear(); }

AudioClip::~AudioClip() {
  // Safe after the device closed as well: the mixer then only frees the memory.
  if (chunk_) Mix_FreeChunk(chunk_);
}

std::string AudioClip::Name() const {
  size_t slash = path_.find_last_of('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

}  // namespace bt
