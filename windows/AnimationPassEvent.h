// Turns the event marks of an animation clip into a program event: clips call
// NameToEvent("mark") and listeners of AniPassEvent receive "mark".
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace bt {

class AnimationPassEvent : public Component {
 public:
  Event<const std::string&> AniPassEvent;

  void NameToEvent(const std::string& name) {
    if (!AniPassEvent.Empty()) AniPassEvent.Invoke(name);
  }
};

}  // namespace bt
