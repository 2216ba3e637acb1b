/*
 * Game code calls the static functions, which check the conditions and hand the request to
 * NimbusUtils, directly or through AdsCommon. The host later answers through the HostListener
 * callbacks of the instance that registered itself in Awake, and there the step is reported and a
 * video's reward is run. The two halves meet only in static state: the placement, the pending
 * reward and the time of the last full-screen ad. Awake must therefore have run before a callback
 * can arrive, and Update keeps the desktop hosts moving.
 */
#include "ads/ADSManager.h"

#include <chrono>

#include "ads/AdsCommon.h"
#include "ads/CorvidSdk.h"
#include "ads/DesktopAdPresenter.h"
#include "content/LevelTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"
#include "mechanisms/hints/HinttipsView.h"
#include "platform/analytics/LarkspurHelper.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/NimbusUtils.h"
#include "profile/UserModel.h"
#include "profile/Utils.h"
#include "windows/DelayToDo.h"
#include "windows/UIManager.h"

namespace bt {

namespace {

constexpr const char* kInterstitial = "interstitial";
constexpr const char* kRewardedVideo = "rewardedVideo";

void OpenTip(const char* textKey) { UIManager::OpenWindow<HinttipsView>(Utils::GetString(textKey).value_or("")); }

/// The table index of the level played last; none when it has no row.
std::optional<int> LatelyLevelIndex() {
  const LevelTemplate* row = LevelTemplate::Tem(UserModel::Inst().latelyLevel());
  if (!row) return std::nullopt;
  return row->index;
}

}  // namespace

// --- state ---------------------------------------------------------------------------

ADSManager::TimePoint ADSManager::s_last_show_ads_time() {
  // The first read starts the cool-down itself, so a request made right then measures about 0
  // seconds and is refused.
  if (!lastShowAdsTime_) lastShowAdsTime_ = LSClock::Now();
  return *lastShowAdsTime_;
}

void ADSManager::ResetTime() { lastShowAdsTime_ = LSClock::Now(); }

// Clears the static state here and in AdsCommon. The instance, its listener registration and its
// presenter stay as they are.
void ADSManager::ResetState() {
  lastShowAdsTime_.reset();
  slastShowChartBoostLocation = CBLoaction::LevelEnd;
  vedioPlayEnd = nullptr;
  IsPlayingFreeRewardVideo = false;
  AdsCommon::s_lastAdPos = AdsPosition::Bottom;
  AdsCommon::s_chartBoostCount = 0;
  AdsCommon::s_bannerWanted = true;
}

bool ADSManager::IsFree(VedioType key) {
  std::string name = VedioTypeName(key);
  // Without an underscore, find gives npos and substr keeps the whole name, so Hint reads
  // "Vedio_Hint". A "Hint_2" would share that same entry.
  return Store::GetInt("Vedio_" + name.substr(0, name.find('_'))) == 0;
}

void ADSManager::HideAds() { AdsCommon::HideAds(); }

// --- interstitials -----------------------------------------------------------------

bool ADSManager::ShowChartBoost(CBLoaction location) {
  // Kept before any check, because the start, stop and click callbacks carry no placement and
  // report this one.
  slastShowChartBoostLocation = location;
  int origin = static_cast<int>(location);
  // 1. The first levels end without one, and without a report.
  std::optional<int> index = LatelyLevelIndex();
  // A level at index 9 stops here and one at index 10 goes on. A level without a row counts as too
  // early.
  if (!index || *index <= kNoInterstitialUpToIndex) return false;
  // 2. The host must have one, the device a network, and the cool-down must be over.
  if (!NimbusUtils::IsInterstitialReady()) {
    // The tracker's second argument is the step: 1 for a start, 2 for a completed ad, 3 for one
    // refused or cancelled, 4 for a click.
    LarkspurHelper::TrackADS(kInterstitial, 3, origin, ADS_FAILED::NotReady);
    return false;
  }
  if (!NimbusUtils::IsNetworkAvailable()) {
    LarkspurHelper::TrackADS(kInterstitial, 3, origin, ADS_FAILED::NetworkNotReachable);
    return false;
  }
  // Exactly 60 seconds is still too soon, since the comparison includes the limit.
  double since = std::chrono::duration<double>(LSClock::Now() - s_last_show_ads_time()).count();
  if (since <= cbCoolTime) {
    LarkspurHelper::TrackADS(kInterstitial, 3, origin, ADS_FAILED::Cooldown);
    return false;
  }
  // Started at the request, so a second one made before the ad closes is refused as well.
  // OnInterstitialStop starts it again, which makes the full 60 seconds run from the close.
  ResetTime();
  // Both force flags are set, so AdsCommon's count of three does not hold this request back.
  AdsCommon::ShowChartBoost(true, true, location);
  return true;
}

void ADSManager::OnInterstitialStart() {
  LarkspurHelper::TrackADS(kInterstitial, 1, static_cast<int>(slastShowChartBoostLocation), ADS_FAILED::None);
}

void ADSManager::OnInterstitialStop() {
  ResetTime();
  LarkspurHelper::TrackADS(kInterstitial, 2, static_cast<int>(slastShowChartBoostLocation), ADS_FAILED::None);
}

void ADSManager::OnInterstitialFail() { Log::Info("OnInterstitialFail:::cha ping  shi bai"); }

// --- rewarded videos --------------------------------------------------------------------

void ADSManager::PlayVideo(VedioType key, std::function<void()> playEndCall) {
  int origin = static_cast<int>(key);
  // Tested before readiness, so that an offline player is told about the connection and not that
  // the video is not ready.
  if (!NimbusUtils::IsNetworkAvailable()) {
    OpenTip("@InternetLost");
    LarkspurHelper::TrackADS(kRewardedVideo, 3, origin, ADS_FAILED::NetworkNotReachable);
    return;
  }
  std::string lockKey = VedioTypeName(key);
  if (NimbusUtils::IsRewardVideoReady(lockKey)) {
    // Stored before the host is asked, so the reward is in place however soon the close arrives.
    vedioPlayEnd = std::move(playEndCall);
    NimbusUtils::PlayRewardVideo(lockKey);
    return;
  }
  OpenTip("@NotReady");
  LarkspurHelper::TrackADS(kRewardedVideo, 3, origin, ADS_FAILED::NotReady);
}

void ADSManager::OnGetFreeRewardVideoStart(const std::string& getFreeLockKey, bool) {
  std::optional<VedioType> type = ParseVedioType(getFreeLockKey);
  if (!type) Log::Warning("ADSManager: a rewarded video of unknown lock key \"" + getFreeLockKey + "\" started");
  else LarkspurHelper::TrackADS(kRewardedVideo, 1, static_cast<int>(*type), ADS_FAILED::None);
  // Set for an unknown key too, since a video is on the screen either way; the close clears it.
  IsPlayingFreeRewardVideo = true;
}

void ADSManager::OnGetFreeRewardVideoClose(const std::string& getFreeLockKey, bool rewarded) {
  IsPlayingFreeRewardVideo = false;
  std::optional<VedioType> type = ParseVedioType(getFreeLockKey);
  // An unknown key is reported as 0, which no VedioType uses because they start at 1.
  int origin = type ? static_cast<int>(*type) : 0;
  // The host keeps a key unlocked once any of its videos was watched, so the
  // close's own flag tells this video from an earlier one.
  bool watched = rewarded && NimbusUtils::IsVideoUnlocked(getFreeLockKey);
  // Taken out first: a reward that asks for another video keeps that one's reward.
  std::function<void()> reward = std::move(vedioPlayEnd);
  vedioPlayEnd = nullptr;
  // A cancelled video drops its reward and leaves the watch count and the cool-down untouched.
  if (!watched) {
    LarkspurHelper::TrackADS(kRewardedVideo, 3, origin, ADS_FAILED::UserCancel);
    return;
  }
  UserModel::SetWatchVideoCount(UserModel::WatchVideoCount() + 1);
  // A watched video counts as a full-screen ad, so no interstitial of this manager follows within
  // 60 seconds.
  ResetTime();
  LarkspurHelper::TrackADS(kRewardedVideo, 2, origin, ADS_FAILED::None);
  if (reward) reward();
}

// The codes are the kinds given to OnAdClick: the desktop presenter sends 1 for its banner and 2
// for its interstitial card.
void ADSManager::OnAdsClick(int action) {
  switch (action) {
    case 1: LarkspurHelper::TrackADS("banner", 4, 1, ADS_FAILED::None); break;
    case 2:
      LarkspurHelper::TrackADS(kInterstitial, 4, static_cast<int>(slastShowChartBoostLocation), ADS_FAILED::None);
      break;
    case 3: LarkspurHelper::TrackADS(kRewardedVideo, 4, 1, ADS_FAILED::None); break;
    default: break;
  }
}

// --- banner and life -------------------------------------------------------------------

void ADSManager::BannerShow() {
  // ShowAds sets s_bannerWanted to true, so without the first test this check would undo HideAds
  // within one interval.
  if (AdsCommon::s_bannerWanted && !AdsCommon::IsAdsReallyVisible()) AdsCommon::ShowAds(AdsPosition::Bottom);
}

// Each run arms the next one from its own callback. Awake starts the chain once; a second call
// would add a second chain.
void ADSManager::ScheduleBanner() {
  // Real time: the banner is kept while the game is frozen too.
  StaticUtils::DelayToDo(
      this, kBannerInterval,
      [this] {
        BannerShow();
        ScheduleBanner();
      },
      true);
}

void ADSManager::Awake() {
  if (Inst && Inst != this) Log::Warning("ADSManager: a second manager takes the host's notifications");
  Inst = this;
  // The cool-down runs from the manager's first moment: no full-screen ad right at start-up.
  s_last_show_ads_time();
  NimbusUtils::Host().SetListener(this);
  auto* desktop = dynamic_cast<DesktopHost*>(&NimbusUtils::Host());
  // With another kind of host the cast gives null and no presenter is made. The switch is read
  // only here, so it must be set before Awake.
  if (desktop && useDesktopPresenter) {
    DesktopAdPresenter* p = DesktopAdPresenter::Create(node());
    presenter_ = p;
    if (p) {
      desktop->SetPresenter(p);
      // Both routes draw through the same presenter, whichever one an ad was asked from.
      if (auto* corvid = dynamic_cast<Corvid::DesktopCorvidHost*>(&Corvid::Sdk::Host())) corvid->SetPresenter(p);
    }
  }
  // Comes after the presenter is installed, so that the first banner already has something to draw
  // it.
  BannerShow();
  ScheduleBanner();
}

void ADSManager::Update() {
  // Unscaled time lets a scripted ad run to its end while the game is frozen.
  float dt = Time::unscaledDeltaTime();
  if (auto* desktop = dynamic_cast<DesktopHost*>(&NimbusUtils::Host())) desktop->Tick(dt);
  Corvid::Sdk::Host().Tick(dt);
}

DesktopAdPresenter* ADSManager::Presenter() const { return presenter_.Get(); }

void ADSManager::OnDestroy() {
  // Cleared only while it is still this manager, because a later one may have registered itself.
  // The test on Inst below has the same reason.
  if (NimbusUtils::Host().Listener() == this) NimbusUtils::Host().SetListener(nullptr);
  // The presenter lies below this node and goes with it; the hosts forget it now.
  if (presenter_) {
    if (auto* desktop = dynamic_cast<DesktopHost*>(&NimbusUtils::Host())) desktop->SetPresenter(nullptr);
    if (auto* corvid = dynamic_cast<Corvid::DesktopCorvidHost*>(&Corvid::Sdk::Host())) corvid->SetPresenter(nullptr);
  }
  if (Inst == this) Inst = nullptr;
}

}  // namespace bt
