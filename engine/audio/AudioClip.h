// A decoded sound, loaded by resource path below the assets root ("Audio/pop"
// finds assets/Audio/pop.wav or pop.ogg). Clips are cached by path and
// shared; hold the shared_ptr as long as you play it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

struct Mix_Chunk;

namespace bt {

class AudioClip {
 public:
  using Ptr = std::shared_ptr<AudioClip>;

  /// The clip at a resource path, with or without its ".wav"/".ogg" extension.
  /// A missing or undecodable file is an error naming the path.
  static Result<Ptr> Load(std::string_view resourcePath);
  /// "Audio/<language>/<name>" if it exists, else "Audio/<name>"; the error
  /// names both paths. An empty language tries "Audio/<name>" only.
  static Result<Ptr> LoadLocalized(std::string_view name, std::string_view language);
  /// Forgets cached clips (clips still held elsewhere stay valid).
  static void ClearCache();

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  /// The resource path it was loaded by, without extension ("Audio/pop").
  const std::string& Path() const { return path_; }
  /// The last element of the path ("pop").
  std::string Name() const;
  /// Length in seconds.
  float Duration() const { return duration_; }
  /// The decoded samples for the mixer; null when the clip could only be timed.
  Mix_Chunk* Chunk() const { return chunk_; }
  /// The device opening the samples were decoded for (see AudioDevice::Generation).
  uint32_t Generation() const { return generation_; }

 private:
  AudioClip() = default;
  std::string path_;
  float duration_ = 0;
  Mix_Chunk* chunk_ = nullptr;
  uint32_t generation_ = 0;
};

}  // namespace bt
