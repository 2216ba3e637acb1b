// The phone's native host, as the game reaches it: two entry points taking an
// action code and a text parameter, plus the few operations without a code.
// On the desktop a DesktopHost plays the host's part.
#pragma once

#include <string>

namespace bt {

/// What the host reports back to the game (interstitials, rewarded videos, clicks).
class HostListener {
 public:
  virtual ~HostListener() = default;
  virtual void OnInterstitialStart() {}
  virtual void OnInterstitialStop() {}
  virtual void OnInterstitialFail() {}
  virtual void OnVideoStart(const std::string& lockKey) {}
  virtual void OnVideoClose(const std::string& lockKey, bool rewarded) {}
  /// 1 banner, 2 interstitial, 3 video.
  virtual void OnAdClick(int kind) {}
};

class NativeHost {
 public:
  virtual ~NativeHost() = default;
  /// "android_callaction_void": an action without an answer.
  virtual void CallActionVoid(int action, const std::string& param) = 0;
  /// "android_callaction_retstring": an action answered with text ("Y"/"1" = yes).
  virtual std::string CallActionRetString(int action, const std::string& param) = 0;
  /// True when the video of that lock key was watched to the end.
  virtual bool IsVideoUnlocked(const std::string& lockKey) = 0;
  /// Schedules a reminder shown after `delaySeconds`.
  virtual void AddLocalNotification(long long delaySeconds, const std::string& text, const std::string& sound) = 0;
  /// A short haptic pulse; nothing on the desktop.
  virtual void ImpactFeedback(int strength) = 0;
  /// The host's own per-frame work (reminders that fell due); the start-up object calls it.
  virtual void Update() {}

  void SetListener(HostListener* listener) { listener_ = listener; }
  HostListener* Listener() const { return listener_; }

 private:
  HostListener* listener_ = nullptr;
};

/// The action codes the game uses.
namespace HostAction {
constexpr int ShowBanner = 12;
constexpr int QuitDialog = 16;
constexpr int ShowInterstitial = 31;
constexpr int BannerVisible = 36;
constexpr int ClearLocalNotifications = 49;
constexpr int PlayRewardedVideo = 51;
constexpr int RewardedVideoReady = 52;
constexpr int NetworkAvailable = 64;
constexpr int WifiAvailable = 104;
constexpr int DeviceId = 105;
constexpr int OsFullName = 106;
constexpr int DeviceType = 107;
constexpr int InterstitialReady = 118;
}  // namespace HostAction

}  // namespace bt
