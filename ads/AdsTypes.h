// The advertising enumerations: interstitial placements, rewarded video
// purposes (whose names are the videos' lock keys in the native host),
// banner edges and the states of the callback route.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bt {

/// Where an interstitial was asked for.
enum class CBLoaction { LevelEnd = 1, BackGround = 2, Restart = 3 };

/// What a rewarded video is watched for; its name is its lock key.
enum class VedioType { Hint = 1, Turntable = 2, SkinVideo = 3, ThreeStar = 4 };

/// The banner's edge.
enum class AdsPosition { Top = 0, Bottom = 1 };

/// States the callback route reports (NativeCallback::onResult).
enum class AdState { ERROR = 0, SUCC = 1, SHOW = 2, CLOSE = 3, CLICK = 4 };

/// "Hint", "Turntable", "SkinVideo", "ThreeStar".
inline std::string VedioTypeName(VedioType type) {
  switch (type) {
    case VedioType::Hint: return "Hint";
    case VedioType::Turntable: return "Turntable";
    case VedioType::SkinVideo: return "SkinVideo";
    case VedioType::ThreeStar: return "ThreeStar";
  }
  return "";
}

/// The purpose of a lock key; none for a key the game does not use.
inline std::optional<VedioType> ParseVedioType(std::string_view lockKey) {
  for (VedioType t : {VedioType::Hint, VedioType::Turntable, VedioType::SkinVideo, VedioType::ThreeStar})
    if (VedioTypeName(t) == lockKey) return t;
  return std::nullopt;
}

}  // namespace bt
