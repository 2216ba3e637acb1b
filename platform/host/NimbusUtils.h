// The game's calls into the native host, by the host's action codes.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/NativeHost.h"

namespace bt {

class NimbusUtils {
 public:
  /// The host in use (a DesktopHost unless one was set).
  static NativeHost& Host();
  static void SetHost(std::unique_ptr<NativeHost> host);

  static void ShowBanner(bool top);
  static bool IsBannerVisible();
  static bool IsInterstitialReady();
  static void ShowInterstitial();
  static bool IsRewardVideoReady(const std::string& lockKey);
  static void PlayRewardVideo(const std::string& lockKey);
  static bool IsVideoUnlocked(const std::string& lockKey);
  static bool IsNetworkAvailable();
  static bool IsWifiAvailable();
  static std::string GetDeviceId();
  static std::string GetOSFullName();
  static std::string GetDeviceType();
  static void ClearLocalNotifications();
  static void AddLocalNotification(long long delaySeconds, const std::string& text);
  static void ImpactFeedback(int strength);
  static void ShowQuitDialog();

  /// Schedules the three reminder groups from now (local time). Each text is a
  /// list of alternatives separated by "|||"; one is picked per reminder.
  static void AddCommonLocalNotifications(const std::string& first, const std::string& second,
                                          const std::string& third);

  /// One reminder of the schedule: seconds from `now` and which text (0, 1, 2).
  struct Reminder {
    long long delaySeconds;
    int textIndex;
  };
  /// The seven reminders for a local time `now` (whole seconds from now).
  static std::vector<Reminder> ReminderSchedule(std::time_t now);
};

}  // namespace bt
