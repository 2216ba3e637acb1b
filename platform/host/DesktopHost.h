// The native host on the desktop: keeps what a phone's host would keep
// (banner state, ad readiness, scheduled reminders, unlocked videos) and lets
// a presenter show it. Without a presenter (headless runs, tests) ads finish
// by the scripted outcome after their scripted length, in real time.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/host/NativeHost.h"

namespace bt {

/// A reminder as the host keeps it.
struct ScheduledNotification {
  long long delaySeconds;
  std::string text;
  std::string sound;
};

/// Draws the simulated ads; the screens layer provides one in a window.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  /// Show the banner strip at the top or the bottom, or hide it.
  virtual void SetBanner(bool visible, bool top) = 0;
  /// Show an interstitial; call `closed()` when the player closes it.
  virtual void ShowInterstitial(std::function<void()> closed) = 0;
  /// Play a rewarded video of `seconds`; call `closed(watchedToEnd)`.
  virtual void ShowRewardedVideo(float seconds, std::function<void(bool)> closed) = 0;
};

class DesktopHost : public NativeHost {
 public:
  DesktopHost();

  void CallActionVoid(int action, const std::string& param) override;
  std::string CallActionRetString(int action, const std::string& param) override;
  bool IsVideoUnlocked(const std::string& lockKey) override;
  void AddLocalNotification(long long delaySeconds, const std::string& text, const std::string& sound) override;
  void ImpactFeedback(int strength) override {}

  /// Advances scripted ads; the platform layer calls it once per frame with real seconds.
  void Tick(float realSeconds);
  void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }

  // --- scripting (tests, the developer panel) --------------------------------
  bool interstitialReady = true;
  bool rewardedReady = true;
  /// Whether a rewarded video without a presenter is watched to the end.
  bool videoWatched = true;
  bool networkAvailable = true;
  bool wifiAvailable = true;
  /// Length of an ad without a presenter, in real seconds.
  float scriptedAdSeconds = 0.5f;

  // --- what the host holds -------------------------------------------------
  bool BannerVisible() const { return bannerVisible_; }
  bool BannerTop() const { return bannerTop_; }
  const std::string& LastBannerParam() const { return lastBannerParam_; }
  const std::vector<ScheduledNotification>& Notifications() const { return notifications_; }
  bool AdShowing() const { return pending_.active; }
  int QuitDialogRequests() const { return quitRequests_; }

 private:
  void ShowBanner(const std::string& param);
  void StartInterstitial();
  void StartVideo(const std::string& lockKey);
  void FinishVideo(const std::string& lockKey, bool watched);

  AdPresenter* presenter_ = nullptr;
  bool bannerVisible_ = false;
  bool bannerTop_ = false;
  std::string lastBannerParam_;
  std::vector<ScheduledNotification> notifications_;
  std::set<std::string> unlocked_;
  struct Pending {
    bool active = false;
    bool video = false;
    std::string lockKey;
    float remaining = 0;
  } pending_;
  int quitRequests_ = 0;
  std::string deviceId_;
};

}  // namespace bt
