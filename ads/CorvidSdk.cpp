/*
 * Turns the game's calls into named calls on one replaceable host and carries the ad's state back
 * through a shared NativeCallback. On the desktop, Show reports SHOW and then holds the ad in
 * pending_ until it ends. The end comes from the presenter's closing callback when one is set,
 * otherwise from Tick counting down the scripted length, so without a presenter Tick must be
 * called for an ad to finish.
 */
#include "ads/CorvidSdk.h"

#include "engine/core/Log.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/NimbusUtils.h"

namespace bt::Corvid {

namespace {
std::unique_ptr<CorvidHost>& HostRef() {
  // Built on first use, so a call made during static initialisation finds a host too.
  static std::unique_ptr<CorvidHost> host = std::make_unique<DesktopCorvidHost>();
  return host;
}
}  // namespace

void NativeCallback::onResult(int adState) {
  if (callback_ && adState >= 0 && adState <= 4) callback_(static_cast<AdState>(adState));
  Log::Info(">>>>>>>>>>>>>>>>>>" + std::to_string(adState));
}

CorvidHost& Sdk::Host() { return *HostRef(); }
void Sdk::SetHost(std::unique_ptr<CorvidHost> host) {
  // A null host is ignored, which lets Host() dereference without a check. A replaced host is
  // destroyed, so references from earlier Host() calls must not be kept.
  if (host) HostRef() = std::move(host);
}

void Sdk::Call(const std::string& method, Callback callback) {
  std::shared_ptr<NativeCallback> proxy;
  if (callback) proxy = std::make_shared<NativeCallback>(std::move(callback));
  Host().CallStatic(method, std::move(proxy));
}

void Sdk::showVideo(Callback callback) { Call("showVideo", std::move(callback)); }
void Sdk::showBanner(Callback callback) { Call("showBanner", std::move(callback)); }
void Sdk::hideBanner() { Host().CallStatic("hideBanner", nullptr); }
void Sdk::showInter(Callback callback) { Call("showInter", std::move(callback)); }
void Sdk::hideInter() { Host().CallStatic("hideInter", nullptr); }
void Sdk::showInterVideo(Callback callback) { Call("showInterVideo", std::move(callback)); }
void Sdk::showPrivacy() { Host().CallStatic("showPrivacy", nullptr); }
void Sdk::showMoreGame() { Host().CallStatic("jumpLeisureSubject", nullptr); }

// --- the desktop host ----------------------------------------------------------

namespace {
void Report(const std::shared_ptr<NativeCallback>& proxy, AdState state) {
  if (proxy) proxy->onResult(static_cast<int>(state));
}
// Null under another kind of host; Show then asks only for the network and uses half a second, and
// Tick counts the ad as watched.
DesktopHost* Scripted() { return dynamic_cast<DesktopHost*>(&NimbusUtils::Host()); }
}  // namespace

void DesktopCorvidHost::CallStatic(const std::string& method, std::shared_ptr<NativeCallback> proxy) {
  if (method == "showVideo" || method == "showInterVideo") return Show(true, std::move(proxy));
  if (method == "showInter") return Show(false, std::move(proxy));
  if (method == "showBanner") {
    bool online = NimbusUtils::IsNetworkAvailable();
    if (presenter_) presenter_->SetBanner(online, false);
    return Report(proxy, online ? AdState::SHOW : AdState::ERROR);
  }
  if (method == "hideBanner") {
    if (presenter_) presenter_->SetBanner(false, false);
    return;
  }
  if (method == "hideInter") return;  // the desktop interstitial closes by its own button
  // The privacy page and the other games have no desktop counterpart.
  Log::Info("Corvid: " + method + " has nothing to show on the desktop");
}

void DesktopCorvidHost::Show(bool video, std::shared_ptr<NativeCallback> proxy) {
  DesktopHost* host = Scripted();
  // One ad at a time: while one is pending, a further request gets ERROR and the running ad is not
  // disturbed.
  bool ready = !pending_ && NimbusUtils::IsNetworkAvailable() &&
               (!host || (video ? host->rewardedReady : host->interstitialReady));
  if (!ready) return Report(proxy, AdState::ERROR);
  Report(proxy, AdState::SHOW);
  float seconds = host ? host->scriptedAdSeconds : 0.5f;
  if (presenter_) {
    // Set before the presenter is called, because finish clears it. The -1 keeps Tick from ending
    // an ad that the player closes.
    pending_ = std::make_unique<Pending>(Pending{proxy, video, -1});
    auto finish = [this, proxy](bool watched) {
      // Cleared before the report, so that a callback asking for another ad is not refused as
      // busy.
      pending_.reset();
      Report(proxy, watched ? AdState::SUCC : AdState::CLOSE);
    };
    // A video passes on whether it was watched; an interstitial has nothing to miss, so its close
    // reports SUCC.
    if (video) presenter_->ShowRewardedVideo(seconds, finish);
    else presenter_->ShowInterstitial([finish] { finish(true); });
    return;
  }
  pending_ = std::make_unique<Pending>(Pending{std::move(proxy), video, seconds});
}

void DesktopCorvidHost::Tick(float realSeconds) {
  // With a presenter the player ends the ad; remaining < 0 marks that.
  if (!pending_ || pending_->remaining < 0) return;
  pending_->remaining -= realSeconds;
  // With 0.5 seconds and frames of 0.2, the third tick brings the rest to -0.1 and ends the ad.
  if (pending_->remaining > 0) return;
  // Moving it out empties pending_, so the callback may start the next ad at once.
  std::unique_ptr<Pending> done = std::move(pending_);
  DesktopHost* host = Scripted();
  bool watched = !done->video || !host || host->videoWatched;
  Report(done->proxy, watched ? AdState::SUCC : AdState::CLOSE);
}

}  // namespace bt::Corvid
