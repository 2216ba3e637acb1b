#include "hud/RestartNudge.h"

#include <algorithm>
#include <cmath>

namespace bt {

bool RestartNudge::Tick(float gameDelta, bool touched, bool watching) {
  if (touched) {
    Reset();
    return false;
  }
  if (!watching) {
    // Not a try that can stall now: count afresh once it is again.
    sampled_ = false;
    still_ = 0;
    return false;
  }
  window_ += gameDelta;
  return !sampled_ || window_ >= kWindow;
}

void RestartNudge::Sample(const std::vector<Vec2>& places) {
  // Water poured, gone or reused in between: something happened, start over.
  if (sampled_ && places.size() == start_.size() && window_ > 0) {
    float farthest = 0;
    for (size_t i = 0; i < places.size(); ++i) farthest = std::max(farthest, (places[i] - start_[i]).Length());
    if (farthest / window_ < kStillSpeed) still_ += window_;
    else still_ = 0;
    // A little slack for the frames that make up the windows.
    if (still_ >= kStillTime - 1e-3f) pulsing_ = true;
  } else {
    still_ = 0;
  }
  start_ = places;
  window_ = 0;
  sampled_ = true;
}

float RestartNudge::Scale(float realTime) const {
  if (!pulsing_) return 1;
  // A heartbeat: up and back each beat, never smaller than the button itself.
  float beat = 0.5f - 0.5f * std::cos(6.2831853f * kBeatHz * realTime);
  return 1 + kSwell * beat;
}

void RestartNudge::Reset() {
  sampled_ = false;
  window_ = 0;
  still_ = 0;
  pulsing_ = false;
}

}  // namespace bt
