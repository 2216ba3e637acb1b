// The duck's animation states, played by name: "DuckSucess" (a happy hop
// and spin when the level is won) and "DuckCollosion" (a squash on a hard
// bump). Each state is a short tween of the node "Body" (or the own node
// when there is none), so it never fights the rigid body for the placement.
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

 private:
  std::string state_;
  int plays_ = 0;
};

}  // namespace bt
