// The callback route to the native advertising host, used by the three-star
// reward video: each showing call hands the host a NativeCallback proxy that
// later reports the advertisement's state (AdState) to the caller.
//
//   Corvid::Sdk::showVideo([](AdState s) { if (s == AdState::SUCC) ...; });
//
// The host class is configuration of the platform: Corvid::Sdk::SetHost
// installs it; the desktop one shows the ads with the desktop presenter or,
// without one, answers by the scripted outcome of the DesktopHost.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/AdsTypes.h"

namespace bt {
class AdPresenter;
}

namespace bt::Corvid {

/// The proxy of the host's callback interface (one method, onResult).
class NativeCallback {
 public:
  using Callback = std::function<void(AdState)>;
  explicit NativeCallback(Callback callback) : callback_(std::move(callback)) {}
  /// Maps 0–4 to its AdState and invokes the callback; other values invoke
  /// nothing. Every call prints ">>>>>>>>>>>>>>>>>>" and the value.
  void onResult(int adState);

 private:
  Callback callback_;
};

/// The host's static methods as the game calls them, by name.
class CorvidHost {
 public:
  virtual ~CorvidHost() = default;
  /// "showVideo", "showBanner", "showInter", "showInterVideo" with the proxy
  /// (null when the caller passed no callback); "hideBanner", "hideInter",
  /// "showPrivacy", "jumpLeisureSubject" with none.
  virtual void CallStatic(const std::string& method, std::shared_ptr<NativeCallback> proxy) = 0;
  /// Advances what runs on real time; the ad manager calls it once per frame.
  virtual void Tick(float realSeconds) {}
};

/// The desktop's host: ads through the presenter when one is set, else the
/// outcome scripted on the DesktopHost (ready, watched, offline) after its
/// scripted length.
class DesktopCorvidHost : public CorvidHost {
 public:
  void CallStatic(const std::string& method, std::shared_ptr<NativeCallback> proxy) override;
  void Tick(float realSeconds) override;
  void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }

 private:
  void Show(bool video, std::shared_ptr<NativeCallback> proxy);
  AdPresenter* presenter_ = nullptr;
  struct Pending {
    std::shared_ptr<NativeCallback> proxy;
    bool video = false;
    float remaining = 0;
  };
  std::unique_ptr<Pending> pending_;
};

class Sdk {
 public:
  using Callback = NativeCallback::Callback;

  static void showVideo(Callback callback = {});
  static void showBanner(Callback callback = {});
  static void hideBanner();
  static void showInter(Callback callback = {});
  static void hideInter();
  static void showInterVideo(Callback callback = {});
  static void showPrivacy();
  /// The host's "jumpLeisureSubject".
  static void showMoreGame();

  /// The host in use (a DesktopCorvidHost unless one was set).
  static CorvidHost& Host();
  static void SetHost(std::unique_ptr<CorvidHost> host);

 private:
  static void Call(const std::string& method, Callback callback);
};

}  // namespace bt::Corvid
