#include "engine/anim/SkeletonClip.h"

#include <algorithm>

namespace bt {

float SkeletonClip::Sample(const SkeletonTrack& track, float t) {
  const auto& keys = track.keys;
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().rotation;
  if (t >= keys.back().time) return keys.back().rotation;
  // First key after t; the key before it exists because t > front.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const SkeletonKey& k) { return v < k.time; });
  auto prev = next - 1;
  float span = next->time - prev->time;
  if (span <= 0) return next->rotation;
  float u = (t - prev->time) / span;
  u = u * u * (3 - 2 * u);
  return prev->rotation + (next->rotation - prev->rotation) * u;
}

}  // namespace bt
