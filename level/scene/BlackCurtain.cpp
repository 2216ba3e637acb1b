/*
 * Fades a black sheet in, runs a callback while it hides the view, then fades it out. Awake must
 * come before Show, which uses sheet_ without a null check. Show chains two tweens on the sheet's
 * alpha, the second created when the first completes, while LateUpdate keeps the sheet centred on
 * the main camera.
 */
#include "level/scene/BlackCurtain.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeSprite.h"
#include "engine/render/SpriteRenderer.h"

namespace bt {

void BlackCurtain::Awake() {
  ShapeSpec shape;
  shape.kind = ShapeKind::Rect;
  shape.width = shape.height = 16;
  shape.fill = Color::Black();
  sheet_ = node()->AddComponent<SpriteRenderer>();
  sheet_->sprite = ShapeSprite::Get(shape);
  sheet_->sortingLayerName = "UI";
  sheet_->sortingOrder = 30000;
  sheet_->color = {0, 0, 0, 0};
  // Far larger than any fitted view, so no edge shows on any screen shape.
  node()->SetLocalScale({2000, 2000, 1});
  sheet_->SetEnabled(false);
}

float BlackCurtain::Alpha() const { return sheet_ ? sheet_->color.a : 0; }

void BlackCurtain::LateUpdate() {
  if (Camera* cam = Camera::main()) {
    Vec3 c = cam->node()->Position();
    node()->SetPosition({c.x, c.y, 0});
  }
}

void BlackCurtain::Show(Callback call, Callback startCall, Callback transEndCall) {
  running_ = true;
  sheet_->SetEnabled(true);
  Time::setTimeScale(0);
  // Both fades are created with this as their target, so either one is stopped here before a new
  // tween drives the same alpha.
  DOKill(this);
  auto get = [this] { return sheet_->color.a; };
  auto set = [this](float a) { sheet_->color.a = a; };
  // The time scale is 0 by now, so without SetIgnoreTimeScale this fade would not advance and call
  // would not run.
  DOTo<float>(get, set, 1, kFadeIn, this).SetEase(Ease::Linear).SetIgnoreTimeScale().OnComplete(
      [this, get, set, call, startCall, transEndCall] {
        // Restored before call, so a time scale that call sets itself stays in force.
        Time::setTimeScale(1);
        if (call) call();
        DOTo<float>(get, set, 0, kFadeOut, this)
            .SetEase(Ease::Linear)
            .SetDelay(kHold)
            .SetIgnoreTimeScale()
            .OnStart([startCall] {
              if (startCall) startCall();
            })
            .OnComplete([this, transEndCall] {
              if (transEndCall) transEndCall();
              running_ = false;
              sheet_->SetEnabled(false);
            });
      });
}

}  // namespace bt
