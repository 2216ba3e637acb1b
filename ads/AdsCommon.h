// The small banner and interstitial functions shared with other code. They
// belong with the sound helpers' `Common` on the phone; here they live in a
// class of their own so the two never collide.
//
//   AdsCommon::ShowAds(AdsPosition::Bottom);
//   if (AdsCommon::IsAdsReallyVisible()) { Vec2 px = AdsCommon::GetAdsRealSize(); ... }
#pragma once

#include <functional>

#include "ads/AdsTypes.h"
#include "engine/core/Math.h"

namespace bt {

class AdsCommon {
 public:
  /// Interstitial requests between two shown without force.
  static constexpr int kChartBoostEvery = 3;

  /// The last banner edge asked for.
  static inline AdsPosition s_lastAdPos = AdsPosition::Bottom;
  /// Interstitial requests since the last one shown.
  static inline int s_chartBoostCount = 0;
  /// False after a hide until the banner is asked for again: the upkeep leaves it hidden.
  static inline bool s_bannerWanted = true;

  /// Remembers the edge and asks the host for the banner there (id "", size 53, x −2, y −1/−2).
  static void ShowAds(AdsPosition adPos);
  /// The banner again, at the last edge.
  static void ShowAdsLastPos();
  static AdsPosition GetAdsLastPos() { return s_lastAdPos; }
  /// The banner's size on the screen in pixels; (0, 0) while none shows.
  static Vec2 GetAdsRealSize();
  /// What the host says about the banner.
  static bool IsAdsReallyVisible();
  /// Counts a request; the third, or a forced one, shows the interstitial and starts the count again.
  static void ShowChartBoost(bool forceCount, bool forceShow, CBLoaction location);
  /// Hides the banner and keeps it hidden until ShowAds.
  static void HideAds();
};

}  // namespace bt
