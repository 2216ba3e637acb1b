// Keeps a window made for the design canvas (1536 x 2048 units) whole on a
// screen of any shape. The UI root's canvas matches the screen's width, so a
// landscape or square window is shorter than the design: there the window's
// root is scaled down until the design height fits, and its rect widened by
// the same factor, so corner-anchored controls still reach the corners and
// centred ones keep their spacing. The window's rect also stops at the ad
// banner's edge (the banner never covers a control) and, on tall screens,
// below the list windows' top inset. Put it on the root of a window template:
//
//   { "type": "WindowFit" }                         // a menu or a dialog
//   { "type": "WindowFit", "avoidBanner": false }   // the in-level HUD: the banner is under the level
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

class WindowFit : public Component {
 public:
  /// The design size a window template is laid out for, canvas units.
  static constexpr Vec2 kDesign{1536, 2048};

  /// Keep the window's rect clear of the banner.
  bool avoidBanner = true;
  /// Units kept free at the top on tall screens (Utils::IsTallScreen); the
  /// list windows' tall-screen adjustment sets it.
  float tallScreenTopInset = 0;

  /// The factor the window is drawn at (1 = the design size fits as it is).
  float Scale() const { return scale_; }
  /// Fits the window to its parent's rect now.
  void Apply();

  // Fitted as soon as it is shown (UIManager fits a new window before its
  // Init, too), not only at Start: Start comes a frame later, and a window
  // opened without a curtain over it would show, and take taps, at the
  // design layout for that frame.
  void OnEnable() override { Apply(); }
  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  float scale_ = 1;
};

}  // namespace bt
