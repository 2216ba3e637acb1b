// The ads a desktop player sees: a banner strip at the bottom (or the top)
// of the screen, an interstitial with a close button and a rewarded video
// with a countdown that can be cancelled. Drawn with the UI toolkit on an
// overlay canvas above every window, from "UI/Ads/DesktopAdPresenter".
// Taps on the banner or an interstitial's card are reported as the host's
// ad clicks.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "platform/host/DesktopHost.h"

namespace bt {

namespace ui {
class Text;
}

class DesktopAdPresenter : public Component, public AdPresenter {
 public:
  static constexpr const char* kTemplate = "UI/Ads/DesktopAdPresenter";

  /// Length of a rewarded video in real seconds; the host's scripted length when 0 or less.
  float videoSeconds = 5;

  /// Builds the presenter below `owner` (it goes when its owner goes), or
  /// without one on a node of its own kept across scene loads; null (logged)
  /// when its template cannot be built.
  static DesktopAdPresenter* Create(Node* owner = nullptr);

  void SetBanner(bool visible, bool top) override;
  void ShowInterstitial(std::function<void()> closed) override;
  void ShowRewardedVideo(float seconds, std::function<void(bool)> closed) override;
  bool Busy() const override { return InterstitialShown() || VideoShown(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // --- what shows --------------------------------------------------------------
  bool BannerShown() const;
  bool InterstitialShown() const;
  bool VideoShown() const;
  /// Whole seconds the countdown shows.
  int SecondsLeft() const;
  /// The banner's size on the screen, pixels.
  Vec2 BannerPixelSize() const;

  /// The player's buttons (what a tap on "Interstitial/Close" and "Video/Cancel" does).
  void CloseInterstitial();
  void CancelVideo();

 private:
  void FinishVideo(bool watched);
  void RefreshCountdown();

  Node* banner_ = nullptr;
  Node* interstitial_ = nullptr;
  Node* video_ = nullptr;
  ui::Text* countdown_ = nullptr;
  Node* progress_ = nullptr;
  std::function<void()> interstitialClosed_;
  std::function<void(bool)> videoClosed_;
  float videoLength_ = 0;
  float videoLeft_ = 0;
};

}  // namespace bt
