// The native host on the desktop: keeps what a phone's host would keep
// (banner state, ad readiness, scheduled reminders, unlocked videos) and lets
// a presenter show it. Without a presenter (headless runs, tests) ads finish
// by the scripted outcome after their scripted length, in real time.
//
// Reminders fall due on the host's clock and are shown, while the game runs,
// as desktop notifications (DesktopNotifications). Whether the desktop is
// online comes from a network probe: the game's host asks the machine
// (MachineNetworkProbe); a host made without one answers from the scripted
// `networkAvailable` and `wifiAvailable`. The setting "network.offline"
// (BRIMTIDE_NETWORK_OFFLINE) makes either answer offline.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/host/DesktopNotifications.h"
#include "platform/host/NativeHost.h"
#include "platform/host/NetworkProbe.h"

namespace bt {

/// A reminder as the host keeps it.
struct ScheduledNotification {
  long long delaySeconds;
  std::string text;
  std::string sound;
  /// When it falls due on the host's clock.
  std::chrono::system_clock::time_point dueAt;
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
  /// True while a full-screen ad of any source is on the screen: no second one is started.
  virtual bool Busy() const { return false; }
};

class DesktopHost : public NativeHost {
 public:
  using Clock = std::chrono::system_clock;
  /// The setting that keeps the game offline whatever the machine says.
  static constexpr const char* kOfflineSetting = "network.offline";
  /// The title of every reminder on the desktop.
  static constexpr const char* kReminderTitle = "Brimtide";

  DesktopHost();
  ~DesktopHost() override;

  void CallActionVoid(int action, const std::string& param) override;
  std::string CallActionRetString(int action, const std::string& param) override;
  bool IsVideoUnlocked(const std::string& lockKey) override;
  void AddLocalNotification(long long delaySeconds, const std::string& text, const std::string& sound) override;
  void ImpactFeedback(int strength) override {}
  /// Shows the reminders that have fallen due and reads the notification service's answers.
  void Update() override;

  /// Advances scripted ads; the platform layer calls it once per frame with real seconds.
  void Tick(float realSeconds);
  void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }

  /// Where "network available" comes from; null: the scripted fields below.
  void SetNetworkProbe(std::unique_ptr<NetworkProbe> probe) { probe_ = std::move(probe); }
  /// Where due reminders are shown (the freedesktop service unless replaced).
  void SetNotificationService(std::unique_ptr<NotificationService> service) { notifier_ = std::move(service); }
  NotificationService* Notifier() const { return notifier_.get(); }
  /// The host's clock, for reminders; the system clock unless replaced.
  std::function<Clock::time_point()> clock;
  /// The network as the game sees it now: the probe's answer, or offline by the setting.
  NetworkState Network();

  // --- scripting (tests, the developer panel) --------------------------------
  bool interstitialReady = true;
  bool rewardedReady = true;
  /// Whether a rewarded video without a presenter is watched to the end.
  bool videoWatched = true;
  /// The network without a probe.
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
  /// True while any full-screen ad is up: the host's own, or another source's through the presenter.
  bool FullScreenAdShowing() const { return pending_.active || (presenter_ && presenter_->Busy()); }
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
  std::unique_ptr<NetworkProbe> probe_;
  std::unique_ptr<NotificationService> notifier_;
  /// The last text of the offline setting and what it said, so a bad value is warned about once.
  std::optional<std::string> offlineText_;
  bool forcedOffline_ = false;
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
