#include "water/DuckAnimator.h"

#include "engine/anim/Ease.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace bt {

namespace {
// The squash: out to its widest in kSquashIn, back with an overshoot in kSquashOut.
constexpr float kSquashIn = 0.08f, kSquashOut = 0.15f;
constexpr Vec3 kSquashed{1.15f, 0.8f, 1};

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }
}  // namespace

Node* DuckAnimator::Body() {
  Node* body = node()->FindChild("Body");
  return body ? body : node();
}

void DuckAnimator::Play(const std::string& stateName) {
  Node* body = Body();
  if (stateName == "DuckSucess") {
    squashAt_ = -1;
    DOKill(body, true);
    body->SetLocalScale({1, 1, 1});
    DOSequence()
        .Append(DOScale(body, Vec3{1.25f, 1.25f, 1}, 0.25f).SetEase(Ease::OutBack))
        .Append(DOScale(body, Vec3{1, 1, 1}, 0.25f))
        .SetLoops(3)
        .SetTarget(body);
  } else if (stateName == "DuckCollosion") {
    // Played on every hard bump, mid-step: no tween (a tween allocates), the
    // squash is stepped in Update.
    DOKill(body, true);
    body->SetLocalScale({1, 1, 1});
    squashAt_ = 0;
  } else {
    Log::Warning("<color=red>duck animator: no state \"" + stateName + "\"</color>");
    return;
  }
  state_ = stateName;
  ++plays_;
}

void DuckAnimator::Update() {
  if (squashAt_ < 0) return;
  squashAt_ += Time::deltaTime();
  Node* body = Body();
  if (squashAt_ < kSquashIn) {
    body->SetLocalScale(Lerp({1, 1, 1}, kSquashed, EaseValue(kDefaultEase, squashAt_ / kSquashIn)));
  } else if (squashAt_ < kSquashIn + kSquashOut) {
    body->SetLocalScale(Lerp(kSquashed, {1, 1, 1}, EaseValue(Ease::OutBack, (squashAt_ - kSquashIn) / kSquashOut)));
  } else {
    body->SetLocalScale({1, 1, 1});
    squashAt_ = -1;
  }
}

}  // namespace bt
