// Decides when advertisements show and reports every advertising step to
// the analytics tracker: keeps the banner at the bottom (checked every 2 s
// of real time), offers an interstitial at the end of a level past the
// first levels and outside the 60 s cool-down, and plays rewarded videos
// whose completion runs the caller's reward once. A component of the
// start-up object; it is the native host's listener while it lives.
//
//   ADSManager::PlayVideo(VedioType::Hint, [] { /* the reward */ });
//   bool shown = ADSManager::ShowChartBoost(CBLoaction::LevelEnd);
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ads/AdsTypes.h"
#include "engine/core/Component.h"
#include "platform/analytics/LSClock.h"
#include "platform/host/NativeHost.h"

namespace bt {

class DesktopAdPresenter;

class ADSManager : public Component, public HostListener {
 public:
  using TimePoint = LSClock::TimePoint;

  /// Seconds between two full-screen advertisements.
  static constexpr double cbCoolTime = 60;
  /// Seconds of real time between two banner checks.
  static constexpr float kBannerInterval = 2;
  /// Levels whose table index is at most this never end with an interstitial.
  static constexpr int kNoInterstitialUpToIndex = 9;

  /// Placement of the last interstitial request.
  static inline CBLoaction slastShowChartBoostLocation = CBLoaction::LevelEnd;
  /// The reward of the video being played; run once when it is watched to the end.
  static inline std::function<void()> vedioPlayEnd;
  /// True between the start and the close of a rewarded video.
  static inline bool IsPlayingFreeRewardVideo = false;
  /// The manager while one lives.
  static inline ADSManager* Inst = nullptr;
  /// Draw the ads on the desktop (a banner strip, an interstitial, a video
  /// with a countdown). Off, they end by the DesktopHost's scripted outcome.
  static inline bool useDesktopPresenter = true;

  /// When the last full-screen advertisement finished; the first use sets it to now.
  static TimePoint s_last_show_ads_time();

  /// Asks for an interstitial at `location`; true when one is shown.
  static bool ShowChartBoost(CBLoaction location);
  /// Asks for the rewarded video of `key`; `playEndCall` runs only when it is watched to the end.
  static void PlayVideo(VedioType key, std::function<void()> playEndCall);
  /// The cool-down starts again from now.
  static void ResetTime();
  /// True while the stored "Vedio_" + the purpose's name (up to its first "_") is 0.
  static bool IsFree(VedioType key);
  static void HideAds();
  /// Back to the state of a fresh run (first use not yet happened, nothing pending).
  static void ResetState();

  // --- the host's notifications --------------------------------------------------
  void OnInterstitialStart() override;
  void OnInterstitialStop() override;
  void OnInterstitialFail() override;
  void OnGetFreeRewardVideoStart(const std::string& getFreeLockKey, bool rewarded);
  void OnGetFreeRewardVideoClose(const std::string& getFreeLockKey, bool rewarded);
  void OnAdsClick(int action);
  void OnVideoStart(const std::string& lockKey) override { OnGetFreeRewardVideoStart(lockKey, false); }
  void OnVideoClose(const std::string& lockKey, bool rewarded) override {
    OnGetFreeRewardVideoClose(lockKey, rewarded);
  }
  void OnAdClick(int kind) override { OnAdsClick(kind); }

  /// Shows the banner at the bottom when the host says it is hidden.
  void BannerShow();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// The desktop presenter, when one draws the ads.
  DesktopAdPresenter* Presenter() const;

 private:
  void ScheduleBanner();
  static inline std::optional<TimePoint> lastShowAdsTime_;
  WeakRef<DesktopAdPresenter> presenter_;
};

}  // namespace bt
