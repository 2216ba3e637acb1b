/*
 * Serves the game's coded host calls on a desktop: actions change banner, ad and reminder state,
 * and queries turn that state and the network into short strings. A full-screen ad lives in one
 * pending_ record, so one runs at a time; a presenter's callback ends it, or Tick counts it down
 * when there is no presenter. Update works apart from the ads, moving due reminders to the
 * notification service and pumping it.
 */
#include "platform/host/DesktopHost.h"

#include <sys/utsname.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/Md5.h"
#include "engine/resources/Resources.h"

namespace bt {

namespace {
// A stable id for this machine that does not expose the machine id itself.
std::string MakeDeviceId() {
  std::ifstream in("/etc/machine-id");
  std::string raw;
  std::getline(in, raw);
  // A missing file and an empty first line both end here, so the id stays the same from run to run
  // even then.
  if (raw.empty()) raw = "brimtide-desktop";
  return Md5::Hex("brimtide:" + raw);
}
}  // namespace

DesktopHost::DesktopHost() : clock([] { return Clock::now(); }), deviceId_(MakeDeviceId()) {}
DesktopHost::~DesktopHost() = default;

NetworkState DesktopHost::Network() {
  std::optional<std::string> text = Settings::Get().Find(kOfflineSetting);
  // The setting is parsed again only when its text changes, including when it appears or
  // disappears.
  if (text != offlineText_) {
    offlineText_ = text;
    forcedOffline_ = Settings::Get().GetBool(kOfflineSetting, false);
  }
  // Tested before the probe, so the setting wins over whatever the machine reports.
  if (forcedOffline_) return {};
  if (probe_) return probe_->Probe();
  return {networkAvailable, networkAvailable && wifiAvailable};
}

void DesktopHost::CallActionVoid(int action, const std::string& param) {
  switch (action) {
    case HostAction::ShowBanner: ShowBanner(param); break;
    case HostAction::ShowInterstitial: StartInterstitial(); break;
    case HostAction::PlayRewardedVideo: StartVideo(param); break;
    case HostAction::ClearLocalNotifications: notifications_.clear(); break;
    case HostAction::QuitDialog: ++quitRequests_; break;
    default: break;  // codes the desktop has nothing to do for
  }
}

std::string DesktopHost::CallActionRetString(int action, const std::string& param) {
  switch (action) {
    // Banner and network queries answer "Y" or "N", ad readiness "1" or "0"; callers must compare
    // with the right pair.
    case HostAction::BannerVisible: return bannerVisible_ ? "Y" : "N";
    case HostAction::InterstitialReady:
      // The same conditions StartInterstitial tests, so "1" means a start at this moment would be
      // accepted.
      return interstitialReady && Network().reachable && !FullScreenAdShowing() ? "1" : "0";
    case HostAction::RewardedVideoReady:
      return rewardedReady && Network().reachable && !FullScreenAdShowing() ? "1" : "0";
    case HostAction::NetworkAvailable: return Network().reachable ? "Y" : "N";
    case HostAction::WifiAvailable: {
      NetworkState n = Network();
      return n.reachable && n.wifi ? "Y" : "N";
    }
    case HostAction::DeviceId: return deviceId_;
    case HostAction::OsFullName: {
      utsname u{};
      if (uname(&u) != 0) return "Linux";
      return std::string(u.sysname) + " " + u.release + " " + u.machine;
    }
    case HostAction::DeviceType: return "Desktop";
    default: return "";
  }
}

bool DesktopHost::IsVideoUnlocked(const std::string& lockKey) { return unlocked_.count(lockKey) > 0; }

void DesktopHost::AddLocalNotification(long long delaySeconds, const std::string& text, const std::string& sound) {
  // The due time is fixed now; a delay of zero is due at the next Update.
  notifications_.push_back({delaySeconds, text, sound, clock() + std::chrono::seconds(delaySeconds)});
}

void DesktopHost::Update() {
  if (!notifications_.empty()) {
    Clock::time_point now = clock();
    // Earliest first, so two reminders due in one frame arrive in their order.
    std::vector<ScheduledNotification> due;
    for (auto it = notifications_.begin(); it != notifications_.end();) {
      if (it->dueAt <= now) {
        due.push_back(std::move(*it));
        // erase returns the following element, so the iterator advances by itself only in the
        // other branch.
        it = notifications_.erase(it);
      } else {
        ++it;
      }
    }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.dueAt < b.dueAt; });
    // Created at the first due reminder, unless SetNotificationService has already supplied one.
    if (!due.empty() && !notifier_) notifier_ = std::make_unique<FreedesktopNotifications>();
    for (const ScheduledNotification& n : due) {
      // The sound is a clip of the game's own ("notifi.mp3"), played by the service when the build has it.
      std::string stem = n.sound.substr(0, n.sound.rfind('.'));
      // "notifi.mp3" has become "Audio/notifi"; a name without a dot is kept whole. An unresolved
      // clip passes an empty path.
      auto file = Resources::Resolve("Audio/" + stem, {".mp3", ".ogg", ".wav"});
      Log::Info("reminder due: " + n.text);
      notifier_->Show(kReminderTitle, n.text, file ? std::filesystem::absolute(*file).string() : "");
    }
  }
  if (notifier_) notifier_->Pump();
}

void DesktopHost::ShowBanner(const std::string& param) {
  // "id,size,x,y,..." — the y code says the edge: -1 top, -2 bottom.
  lastBannerParam_ = param;
  std::vector<std::string> parts;
  size_t start = 0;
  // Empty fields are kept so positions hold: "a,b,,-1" gives four parts, with "-1" at index 3.
  while (true) {
    size_t comma = param.find(',', start);
    parts.push_back(param.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Fewer than four fields, or any other y code, means bottom.
  bannerTop_ = parts.size() > 3 && parts[3] == "-1";
  bannerVisible_ = Network().reachable;
  if (presenter_) presenter_->SetBanner(bannerVisible_, bannerTop_);
}

void DesktopHost::StartInterstitial() {
  if (FullScreenAdShowing() || !interstitialReady || !Network().reachable) {
    if (Listener()) Listener()->OnInterstitialFail();
    return;
  }
  // Set before the listener is told, so a readiness query from inside its callback already answers
  // "0".
  pending_ = {true, false, "", scriptedAdSeconds};
  if (Listener()) Listener()->OnInterstitialStart();
  if (presenter_) {
    presenter_->ShowInterstitial([this] {
      pending_.active = false;
      if (Listener()) Listener()->OnInterstitialStop();
    });
  }
}

void DesktopHost::StartVideo(const std::string& lockKey) {
  // A refusal leaves a running ad's record untouched and sends a close with no start before it.
  if (FullScreenAdShowing() || !rewardedReady || !Network().reachable) {
    // The host reports a video that could not play as closed without reward.
    if (Listener()) Listener()->OnVideoClose(lockKey, false);
    return;
  }
  pending_ = {true, true, lockKey, scriptedAdSeconds};
  if (Listener()) Listener()->OnVideoStart(lockKey);
  if (presenter_) {
    // The key is captured by value because the callback can outlive the parameter.
    presenter_->ShowRewardedVideo(scriptedAdSeconds, [this, lockKey](bool watched) { FinishVideo(lockKey, watched); });
  }
}

void DesktopHost::FinishVideo(const std::string& lockKey, bool watched) {
  pending_.active = false;
  // Unlocked before the listener hears, so IsVideoUnlocked is already true inside OnVideoClose.
  if (watched) unlocked_.insert(lockKey);
  if (Listener()) Listener()->OnVideoClose(lockKey, watched);
}

void DesktopHost::Tick(float realSeconds) {
  if (!pending_.active || presenter_) return;
  // With 0.5 seconds and frames of 0.2, the ad ends on the third call.
  pending_.remaining -= realSeconds;
  if (pending_.remaining > 0) return;
  if (pending_.video) {
    FinishVideo(pending_.lockKey, videoWatched);
  } else {
    pending_.active = false;
    if (Listener()) Listener()->OnInterstitialStop();
  }
}

}  // namespace bt
