// The duck's animation states, played by name: "DuckSucess" (a happy hop
// and spin when the level is won) and "DuckCollosion" (a squash on a hard
// bump). Each state scales the node "Body" (or the own node when there is
// none), so it never fights the rigid body for the placement: the hop is a
// tween, the squash (played on every bump, in the middle of a physics step)
// is stepped here without allocating.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace bt {

class DuckAnimator : public Component {
 public:
  /// The last state played ("" before any).
  const std::string& CurrentState() const { return state_; }
  /// How many states have been played.
  int PlayCount() const { return plays_; }

  /// Plays a state by name; an unknown name is logged and ignored.
  void Play(const std::string& stateName);

  void Update() override;

 private:
  Node* Body();

  std::string state_;
  /// Seconds into the squash; below 0 when none plays.
  float squashAt_ = -1;
  int plays_ = 0;
};

}  // namespace bt
