/*
 * Draws the banner, the interstitial and the rewarded video from one template and tells whoever
 * asked how each ended. Awake finds the panels and wires their buttons, and the hosts then call
 * the Show functions with a closing callback. An interstitial ends by its close button, a video by
 * its cancel button or by Update running the countdown out. Each closing path hides the panel and
 * empties the stored callback before invoking it, so the callback can open the next ad straight
 * away.
 */
#include "ads/DesktopAdPresenter.h"

#include <cmath>

#include "ads/AdsCommon.h"
#include "ads/CorvidSdk.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/resources/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/Seams.h"
#include "platform/host/NimbusUtils.h"
#include "windows/UiUtils.h"

namespace bt {

namespace {

void OnTap(Node* root, const char* path, std::function<void()> action) {
  // A missing button is only logged, and the other buttons are still wired.
  if (auto* b = Utils::Find<ui::Button>(root, path)) b->onClick.Add(std::move(action));
  else Log::Error(std::string("<color=red>DesktopAdPresenter: no button at ") + path + "</color>");
}

// The desktop host stands in for the phone's: it tells the game of the click.
void ReportClick(int kind) {
  if (HostListener* l = NimbusUtils::Host().Listener()) l->OnAdClick(kind);
}

}  // namespace

DesktopAdPresenter* DesktopAdPresenter::Create(Node* owner) {
  auto made = Templates::Instantiate(kTemplate, owner);
  if (!made) {
    Log::Warning("DesktopAdPresenter: " + made.error() + "; ads end by the host's script");
    return nullptr;
  }
  // Without an owner the node has nothing to live under, so it is kept across scene changes.
  if (!owner) (*made)->DontDestroyOnLoad();
  // Attached here rather than named in the template, so the template needs
  // no registration of its own.
  return (*made)->AddComponent<DesktopAdPresenter>();
}

void DesktopAdPresenter::Awake() {
  banner_ = node()->Find("Banner");
  interstitial_ = node()->Find("Interstitial");
  video_ = node()->Find("Video");
  countdown_ = Utils::Find<ui::Text>(node(), "Video/Countdown");
  progress_ = node()->Find("Video/Bar/Fill");
  if (!banner_ || !interstitial_ || !video_) {
    Log::Error("<color=red>DesktopAdPresenter: the template lacks Banner, Interstitial or Video</color>");
    // Returns before any wiring; the other methods test their panel for null, so an incomplete
    // template draws what it has.
    return;
  }
  OnTap(node(), "Banner", [] { ReportClick(1); });
  OnTap(node(), "Interstitial/Card", [] { ReportClick(2); });
  OnTap(node(), "Interstitial/Close", [this] { CloseInterstitial(); });
  OnTap(node(), "Video/Cancel", [this] { CancelVideo(); });
  // AdsCommon::GetAdsRealSize reads the size through this hook. It captures this, so OnDestroy has
  // to clear it.
  Seams::Get().ads.bannerPixelSize.Set([this] { return BannerPixelSize(); });
}

void DesktopAdPresenter::SetBanner(bool visible, bool top) {
  if (!banner_) return;
  banner_->SetActive(visible);
  if (auto* rt = banner_->GetComponent<ui::RectTransform>()) {
    // Both anchors and the pivot take the same edge, 1 for the top and 0 for the bottom, so the
    // strip spans the full width and extends inwards from that edge.
    float edge = top ? 1.0f : 0.0f;
    rt->anchorMin = {0, edge};
    rt->anchorMax = {1, edge};
    rt->pivot = {0.5f, edge};
    rt->anchoredPosition = {0, 0};
    rt->ForceUpdate();
  }
}

void DesktopAdPresenter::ShowInterstitial(std::function<void()> closed) {
  interstitialClosed_ = std::move(closed);
  if (interstitial_) interstitial_->SetActive(true);
  // Moved behind its siblings in order, so that the ad is drawn over them.
  node()->SetAsLastSibling();
}

// The player reaches for an ad's close button as it goes: what shows in its
// place must not take that tap.
static void GuardCloseButton(Node* root, const char* path) {
  if (auto* events = ui::EventSystem::Current())
    if (Node* button = root ? root->Find(path) : nullptr) events->GuardSpot(button);
}

void DesktopAdPresenter::CloseInterstitial() {
  // A second tap finds the panel inactive and stops here, so the callback runs once per showing.
  if (!interstitial_ || !interstitial_->ActiveSelf()) return;
  GuardCloseButton(node(), "Interstitial/Close");
  interstitial_->SetActive(false);
  // Taken out first: the listener may ask for the next ad at once.
  auto closed = std::move(interstitialClosed_);
  interstitialClosed_ = nullptr;
  if (closed) closed();
}

void DesktopAdPresenter::ShowRewardedVideo(float seconds, std::function<void(bool)> closed) {
  videoClosed_ = std::move(closed);
  // A positive videoSeconds overrides the host's length; at 0 or below, the length passed in is
  // used.
  videoLength_ = videoSeconds > 0 ? videoSeconds : seconds;
  videoLeft_ = videoLength_;
  if (video_) video_->SetActive(true);
  node()->SetAsLastSibling();
  // Called after the panel is activated, because SecondsLeft gives 0 while the video is not shown.
  RefreshCountdown();
}

void DesktopAdPresenter::CancelVideo() { FinishVideo(false); }

void DesktopAdPresenter::FinishVideo(bool watched) {
  // The cancel button and the countdown both end here, and only the first of them finds the panel
  // active.
  if (!video_ || !video_->ActiveSelf()) return;
  GuardCloseButton(node(), "Video/Cancel");
  video_->SetActive(false);
  auto closed = std::move(videoClosed_);
  videoClosed_ = nullptr;
  if (closed) closed(watched);
}

void DesktopAdPresenter::Update() {
  if (!video_ || !video_->ActiveSelf()) return;
  // Real time: a video plays on while the game is frozen.
  videoLeft_ -= Time::unscaledDeltaTime();
  // Refreshed before the end is tested, so the last frame shows 0 and a full bar.
  RefreshCountdown();
  if (videoLeft_ <= 0) FinishVideo(true);
}

void DesktopAdPresenter::RefreshCountdown() {
  if (countdown_) countdown_->text = std::to_string(SecondsLeft());
  if (auto* bar = progress_ ? progress_->GetComponent<ui::RectTransform>() : nullptr) {
    // With a length of 5 and 2 seconds left this is 1 - 2/5 = 0.6. The max keeps an overrun frame
    // from pushing the bar past 1, and a length of 0 counts as done without dividing.
    float done = videoLength_ > 0 ? 1 - std::max(0.0f, videoLeft_) / videoLength_ : 1;
    // The right anchor is the finished share of the parent's width, so the bar grows with it.
    bar->anchorMax = {done, 1};
    bar->ForceUpdate();
  }
}

void DesktopAdPresenter::OnDestroy() {
  // The hosts must not draw through a presenter that has gone.
  if (auto* desktop = dynamic_cast<DesktopHost*>(&NimbusUtils::Host())) desktop->SetPresenter(nullptr);
  if (auto* corvid = dynamic_cast<Corvid::DesktopCorvidHost*>(&Corvid::Sdk::Host())) corvid->SetPresenter(nullptr);
  Seams::Get().ads.bannerPixelSize.Clear();
}

// Asks the whole hierarchy, so a panel under an inactive parent does not count as shown, although
// its own flag may still be set.
bool DesktopAdPresenter::BannerShown() const { return banner_ && banner_->ActiveInHierarchy(); }
bool DesktopAdPresenter::InterstitialShown() const { return interstitial_ && interstitial_->ActiveInHierarchy(); }
bool DesktopAdPresenter::VideoShown() const { return video_ && video_->ActiveInHierarchy(); }

int DesktopAdPresenter::SecondsLeft() const {
  // Rounded up, so 4.2 seconds read as 5 and 0 appears only when the time has run out.
  return VideoShown() ? static_cast<int>(std::ceil(std::max(0.0f, videoLeft_))) : 0;
}

Vec2 DesktopAdPresenter::BannerPixelSize() const {
  auto* rt = banner_ ? banner_->GetComponent<ui::RectTransform>() : nullptr;
  // A hidden banner keeps its rectangle, so it is answered with zero here before the rectangle is
  // read.
  if (!rt || !BannerShown()) return {0, 0};
  Rect r = rt->ScreenRect();
  return {r.width, r.height};
}

}  // namespace bt
