/*
 * Passes banner and interstitial requests on to the hosts and keeps the edge, the wish for a
 * banner and the request count, which the ad manager's upkeep and reset also use.
 */
#include "ads/AdsCommon.h"

#include "ads/CorvidSdk.h"
#include "engine/core/Log.h"
#include "level/Seams.h"
#include "platform/host/NimbusUtils.h"

namespace bt {

void AdsCommon::ShowAds(AdsPosition adPos) {
  s_lastAdPos = adPos;
  s_bannerWanted = true;
  NimbusUtils::ShowBanner(adPos == AdsPosition::Top);
}

void AdsCommon::ShowAdsLastPos() { ShowAds(s_lastAdPos); }

Vec2 AdsCommon::GetAdsRealSize() {
  if (!IsAdsReallyVisible()) return {0, 0};
  return Seams::Get().ads.bannerPixelSize();
}

bool AdsCommon::IsAdsReallyVisible() { return NimbusUtils::IsBannerVisible(); }

void AdsCommon::ShowChartBoost(bool forceCount, bool forceShow, CBLoaction) {
  ++s_chartBoostCount;
  // Unforced, the counts 1 and 2 return here and 3 goes on; either flag lets a request through at
  // any count.
  if (s_chartBoostCount != kChartBoostEvery && !forceCount && !forceShow) return;
  Log::Info("show chart boost integration.");
  NimbusUtils::ShowInterstitial();
  s_chartBoostCount = 0;
}

void AdsCommon::HideAds() {
  s_bannerWanted = false;
  // The action host has no hide; the callback route does.
  Corvid::Sdk::hideBanner();
}

}  // namespace bt
