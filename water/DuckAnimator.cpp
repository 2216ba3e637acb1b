#include "water/DuckAnimator.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace bt {

void DuckAnimator::Play(const std::string& stateName) {
  Node* body = node()->FindChild("Body");
  if (!body) body = node();
  if (stateName == "DuckSucess") {
    DOKill(body, true);
    body->SetLocalScale({1, 1, 1});
    DOSequence()
        .Append(DOScale(body, Vec3{1.25f, 1.25f, 1}, 0.25f).SetEase(Ease::OutBack))
        .Append(DOScale(body, Vec3{1, 1, 1}, 0.25f))
        .SetLoops(3)
        .SetTarget(body);
  } else if (stateName == "DuckCollosion") {
    DOKill(body, true);
    body->SetLocalScale({1, 1, 1});
    DOSequence()
        .Append(DOScale(body, Vec3{1.15f, 0.8f, 1}, 0.08f))
        .Append(DOScale(body, Vec3{1, 1, 1}, 0.15f).SetEase(Ease::OutBack))
        .SetTarget(body);
  } else {
    Log::Warning("<color=red>duck animator: no state \"" + stateName + "\"</color>");
    return;
  }
  state_ = stateName;
  ++plays_;
}

}  // namespace bt
