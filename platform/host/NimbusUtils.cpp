/*
 * Turns the game's requests into action codes and text for one process-wide NativeHost and reads
 * its yes/no answers as bool. The host is built on first use and can be replaced through SetHost.
 * For the common reminders, ReminderSchedule works out the delays, a wording is picked for each,
 * and they go to the host one by one.
 */
#include "platform/host/NimbusUtils.h"

#include "engine/core/Random.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/MachineNetworkProbe.h"

namespace bt {

namespace {
std::unique_ptr<NativeHost>& HostRef() {
  // Runs once, on the first call from anywhere. A SetHost that comes first therefore still builds
  // the desktop host, then replaces it.
  static std::unique_ptr<NativeHost> host = [] {
    auto desktop = std::make_unique<DesktopHost>();
    // The game's host asks the machine whether it is online.
    desktop->SetNetworkProbe(std::make_unique<MachineNetworkProbe>());
    return desktop;
  }();
  return host;
}

bool Yes(const std::string& answer) { return answer == "Y" || answer == "1"; }

// Seconds from `now` to hh:00:00 local time, `days` days after today.
long long SecondsUntil(std::time_t now, int days, int hour) {
  std::tm t{};
  localtime_r(&now, &t);
  // The day may run past the month's end: mktime turns 31 January plus 1 into 1 February.
  t.tm_mday += days;
  t.tm_hour = hour;
  t.tm_min = 0;
  t.tm_sec = 0;
  t.tm_isdst = -1;  // let the C library settle daylight saving on the target day
  return static_cast<long long>(std::difftime(std::mktime(&t), now));
}

// Splits at each "|||" and picks one part at random. Text without a separator, even empty text,
// gives one option, so the list is never empty; the index relies on Random::Range leaving out its
// upper bound.
std::string PickAlternative(const std::string& text) {
  std::vector<std::string> options;
  size_t start = 0;
  while (true) {
    size_t sep = text.find("|||", start);
    options.push_back(text.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
    if (sep == std::string::npos) break;
    start = sep + 3;
  }
  return options[static_cast<size_t>(Random::Range(0, static_cast<int>(options.size())))];
}
}  // namespace

NativeHost& NimbusUtils::Host() { return *HostRef(); }
void NimbusUtils::SetHost(std::unique_ptr<NativeHost> host) {
  // Null is ignored, so Host() can dereference without a check. The old host is destroyed here:
  // references taken from Host() earlier end with it, and its listener is not carried over.
  if (host) HostRef() = std::move(host);
}

void NimbusUtils::ShowBanner(bool top) {
  // id, size (53 = automatic banner), x (-2 = centre), y (-1 top, -2 bottom), then
  // the x/y offsets and the width/height, which an automatic banner leaves at 0.
  std::string param = std::string("") + ",53,-2," + (top ? "-1" : "-2") + ",0,0,0,0";
  Host().CallActionVoid(HostAction::ShowBanner, param);
}
bool NimbusUtils::IsBannerVisible() { return Yes(Host().CallActionRetString(HostAction::BannerVisible, "")); }
bool NimbusUtils::IsInterstitialReady() { return Yes(Host().CallActionRetString(HostAction::InterstitialReady, "")); }
void NimbusUtils::ShowInterstitial() { Host().CallActionVoid(HostAction::ShowInterstitial, ""); }
bool NimbusUtils::IsRewardVideoReady(const std::string& lockKey) {
  return Yes(Host().CallActionRetString(HostAction::RewardedVideoReady, lockKey));
}
void NimbusUtils::PlayRewardVideo(const std::string& lockKey) { Host().CallActionVoid(HostAction::PlayRewardedVideo, lockKey); }
bool NimbusUtils::IsVideoUnlocked(const std::string& lockKey) { return Host().IsVideoUnlocked(lockKey); }
bool NimbusUtils::IsNetworkAvailable() { return Yes(Host().CallActionRetString(HostAction::NetworkAvailable, "")); }
bool NimbusUtils::IsWifiAvailable() { return Yes(Host().CallActionRetString(HostAction::WifiAvailable, "")); }
std::string NimbusUtils::GetDeviceId() { return Host().CallActionRetString(HostAction::DeviceId, ""); }
std::string NimbusUtils::GetOSFullName() { return Host().CallActionRetString(HostAction::OsFullName, ""); }
std::string NimbusUtils::GetDeviceType() { return Host().CallActionRetString(HostAction::DeviceType, ""); }
void NimbusUtils::ClearLocalNotifications() { Host().CallActionVoid(HostAction::ClearLocalNotifications, ""); }
void NimbusUtils::AddLocalNotification(long long delaySeconds, const std::string& text) {
  Host().AddLocalNotification(delaySeconds, text, "notifi.mp3");
}
void NimbusUtils::ImpactFeedback(int strength) { Host().ImpactFeedback(strength); }
void NimbusUtils::ShowQuitDialog() { Host().CallActionVoid(HostAction::QuitDialog, ""); }

std::vector<NimbusUtils::Reminder> NimbusUtils::ReminderSchedule(std::time_t now) {
  std::tm t{};
  localtime_r(&now, &t);
  int h = t.tm_hour;
  bool early = h < 6;  // just after midnight still counts as the evening before
  std::vector<Reminder> out;
  // Without a clock change, the first reminder is 20 hours off at 02:00 (today 22:00), 22.5 hours
  // at 23:30 (tomorrow 22:00) and 24 hours at 10:00.
  if (early) out.push_back({SecondsUntil(now, 0, 22), 0});
  else if (h >= 23) out.push_back({SecondsUntil(now, 1, 22), 0});
  else out.push_back({24LL * 3600, 0});
  const int shift = early ? 0 : 1;  // after 06:00 the series start a day later
  // Asked at 10:00, text 1 comes at noon 2, 4 and 6 days ahead and text 2 at 18:00 after 3, 5 and
  // 7 days; asked at 02:00, each comes a day sooner.
  for (int d : {1, 3, 5}) out.push_back({SecondsUntil(now, d + shift, 12), 1});
  for (int d : {2, 4, 6}) out.push_back({SecondsUntil(now, d + shift, 18), 2});
  return out;
}

void NimbusUtils::AddCommonLocalNotifications(const std::string& first, const std::string& second,
                                              const std::string& third) {
  const std::string* texts[3] = {&first, &second, &third};
  // One clock reading serves all seven. textIndex must stay within 0 to 2, the bounds of texts.
  // Reminders scheduled before are not cleared here.
  for (const Reminder& r : ReminderSchedule(std::time(nullptr)))
    AddLocalNotification(r.delaySeconds, PickAlternative(*texts[r.textIndex]));
}

}  // namespace bt
