// The black transition the game scene uses while no window manager provides
// one: the same timing (fade in 0.35 s of real time with the time scale at 0,
// then `call`, 0.2 s later a 0.25 s fade out that begins with `startCall`,
// `transEndCall` at the end), drawn as a black sheet over the main camera.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace bt {

class SpriteRenderer;

class BlackCurtain : public Component {
 public:
  using Callback = std::function<void()>;
  static constexpr float kFadeIn = 0.35f;
  static constexpr float kHold = 0.2f;
  static constexpr float kFadeOut = 0.25f;

  /// Runs one transition; a second one started meanwhile restarts the fade from where it is.
  void Show(Callback call, Callback startCall, Callback transEndCall);
  bool IsRunning() const { return running_; }
  float Alpha() const;

  void Awake() override;
  void LateUpdate() override;

 private:
  SpriteRenderer* sheet_ = nullptr;
  bool running_ = false;
};

}  // namespace bt
