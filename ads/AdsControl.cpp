#include "ads/AdsControl.h"

#include "ads/ADSManager.h"
#include "ads/AdsCommon.h"
#include "ads/DesktopAdPresenter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/NimbusUtils.h"
#include "profile/GameSetting.h"

namespace bt {

namespace {
DesktopAdPresenter* Presenter() { return ADSManager::Inst ? ADSManager::Inst->Presenter() : nullptr; }

/// Some full-screen ad (the host's, a video, this component's) is already up.
bool FullScreenAdUp() {
  if (auto* desktop = dynamic_cast<DesktopHost*>(&NimbusUtils::Host())) return desktop->FullScreenAdShowing();
  DesktopAdPresenter* p = Presenter();
  return p && p->Busy();
}
}  // namespace

AdsControl* AdsControl::Create() {
  if (Instance) return nullptr;
  Node* n = Node::Create("AdsControl");
  // The ids are set before Awake, as the scene's component would carry them.
  n->SetActive(false);
  auto* c = n->AddComponent<AdsControl>();
  const Settings& s = Settings::Get();
  c->AdmobID_Android = s.GetString(kInterstitialUnitSetting);
  c->BannerID_Android = s.GetString(kBannerUnitSetting);
  c->gameId = s.GetString(kVideoGameIdSetting);
  n->SetActive(true);
  return c;
}

void AdsControl::Awake() {
  if (Instance && Instance != this) {
    // One per process: a second scene's copy goes, at the next frame at the
    // latest (destroying a node inside its own Awake would pull it from under the engine).
    Engine::Destroy(node(), kDestroyDelay);
    return;
  }
  Instance = this;
  LoadInterstitial();
  RequestBanner();
  // The video advertising service needs a phone's SDK; the desktop has none.
  Log::Info("AdsControl: no video advertising service on this device" +
            (gameId.empty() ? std::string() : std::string(" (game id set, unused)")));
  node()->DontDestroyOnLoad();
}

void AdsControl::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AdsControl::LoadInterstitial() {
  // The desktop's SDK has an interstitial whenever it can reach the network.
  loaded_ = NimbusUtils::IsNetworkAvailable();
  Log::Info(std::string("AdsControl: interstitial ") + (loaded_ ? "loaded" : "not loaded (offline)") +
            (AdmobID_Android.empty() ? "" : " for unit " + AdmobID_Android));
}

void AdsControl::RequestBanner() {
  // The strip at the bottom is the one banner of the screen, shared with the ad manager's.
  DesktopAdPresenter* p = Presenter();
  if (!p || !AdsCommon::s_bannerWanted || !NimbusUtils::IsNetworkAvailable()) return;
  if (!p->BannerShown()) p->SetBanner(true, false);
}

bool AdsControl::showAds() {
  int counter = GameSetting::GetConfig_Int(kCounterKey, 0);
  if (counter < kCountBeforeOffer) {
    GameSetting::SetConfig(kCounterKey, counter + 1);
    return false;
  }
  bool shown = ShowInterstitial();
  GameSetting::SetConfig(kCounterKey, 0);
  return shown;
}

bool AdsControl::ShowInterstitial() {
  // One that could not load earlier (offline) is tried again now.
  if (!loaded_) LoadInterstitial();
  if (!loaded_) return false;
  if (showing_ || FullScreenAdUp()) return false;
  // A full-screen ad: the ad manager's cool-down starts now.
  ADSManager::ResetTime();
  showing_ = true;
  loaded_ = false;
  ++shownCount_;
  Log::Info("AdsControl: showing the interstitial");
  if (DesktopAdPresenter* p = Presenter()) {
    WeakRef<AdsControl> self(this);
    p->ShowInterstitial([self] {
      if (AdsControl* c = self.Get()) c->OnInterstitialClosed();
    });
  } else {
    OnInterstitialClosed();  // nobody to see it (no presenter): it closes at once
  }
  return true;
}

void AdsControl::OnInterstitialClosed() {
  showing_ = false;
  ADSManager::ResetTime();
  // The closed one is spent: the next is loaded.
  LoadInterstitial();
}

}  // namespace bt
