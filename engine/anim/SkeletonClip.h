// One keyframed animation of a skeleton: for each bone, its rotation (in
// degrees, added to the bone's rest rotation) at points in time. Between two
// keys the rotation eases in and out (smoothstep), so a loop whose first and
// last keys match swings without a visible kink.
#pragma once

#include <string>
#include <vector>

namespace bt {

struct SkeletonKey {
  float time = 0;      ///< seconds from the clip's start
  float rotation = 0;  ///< degrees added to the bone's rest rotation
};

struct SkeletonTrack {
  std::string bone;               ///< path of the bone below the skeleton's root ("root/all/bone")
  std::vector<SkeletonKey> keys;  ///< in increasing time
};

struct SkeletonClip {
  std::string name;
  float length = 1;  ///< seconds; a looping clip wraps here
  bool loop = true;
  std::vector<SkeletonTrack> tracks;

  /// The track's rotation offset at time t (clamped to the keys' range).
  static float Sample(const SkeletonTrack& track, float t);
};

}  // namespace bt
