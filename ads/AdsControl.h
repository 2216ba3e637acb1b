// The direct advertising component: talks to the mobile advertising SDK
// itself rather than through the native host. It keeps one interstitial
// loaded, a banner at the bottom and, where the device has it, the video
// advertising service; showAds, called by every result window, offers the
// interstitial every third time (the stored counter "AdsCounter").
//
// On the desktop the SDK is played here: an interstitial loads when the
// device is online and is shown by the desktop ad presenter; there is no
// video advertising service. Its interstitial counts as a full-screen ad for
// the ad manager's cool-down, so a result that shows it does not show the
// manager's interstitial too: the player sees one.
//
//   if (AdsControl* ads = AdsControl::Instance) ads->showAds();
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace bt {

class AdsControl : public Component {
 public:
  /// The stored counter of result windows since the last offer.
  static constexpr const char* kCounterKey = "AdsCounter";
  /// Calls that only count before one offers the interstitial.
  static constexpr int kCountBeforeOffer = 2;
  /// Settings the start-up reads the unit ids and the video service's game id from.
  static constexpr const char* kInterstitialUnitSetting = "ads.interstitialUnit";
  static constexpr const char* kBannerUnitSetting = "ads.bannerUnit";
  static constexpr const char* kVideoGameIdSetting = "ads.videoGameId";

  /// The component while one lives.
  static inline AdsControl* Instance = nullptr;

  /// Unit ids and game id: configuration, set on the component before it comes to life.
  std::string AdmobID_Android;
  std::string BannerID_Android;
  std::string gameId;

  /// A node of its own carrying the component, its ids from the settings;
  /// null when one already lives.
  static AdsControl* Create();

  /// Counts one result window; every third offers the loaded interstitial.
  /// True when one was shown.
  bool showAds();

  /// An interstitial is loaded and ready to show.
  bool InterstitialLoaded() const { return loaded_; }
  /// Its interstitial is on the screen.
  bool InterstitialShowing() const { return showing_; }
  /// Interstitials this component has shown.
  int InterstitialsShown() const { return shownCount_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  /// Seconds after which a second component's node goes (the next frame).
  static constexpr float kDestroyDelay = 1e-6f;
  void LoadInterstitial();
  bool ShowInterstitial();
  void OnInterstitialClosed();
  void RequestBanner();

  bool loaded_ = false;
  bool showing_ = false;
  int shownCount_ = 0;
};

}  // namespace bt
