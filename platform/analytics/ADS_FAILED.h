// Why an advertisement did not show or did not finish, as the analytics
// reports it in the third value of the "interstitial", "rewardedVideo" and
// "banner" events.
#pragma once

#include <string>

namespace bt {

enum class ADS_FAILED {
  None = 0,
  NetworkNotReachable = 1,
  NotReady = 2,
  UserCancel = 3,
  Timeout = 4,
  Cooldown = 5,
};

/// The failure's name as sent ("" for None, else the enumerator's name).
inline std::string AdsFailedName(ADS_FAILED failed) {
  switch (failed) {
    case ADS_FAILED::None: return "";
    case ADS_FAILED::NetworkNotReachable: return "NetworkNotReachable";
    case ADS_FAILED::NotReady: return "NotReady";
    case ADS_FAILED::UserCancel: return "UserCancel";
    case ADS_FAILED::Timeout: return "Timeout";
    case ADS_FAILED::Cooldown: return "Cooldown";
  }
  return "";
}

}  // namespace bt
