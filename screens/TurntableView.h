// The prize-wheel window. The game defines no wheel yet: the window shows
// its panel and closes on its "Close" button, so a build that opens it never
// strands the player.
#pragma once

#include "windows/BaseView.h"

namespace bt {

class TurntableView : public BaseView {
 public:
  void Awake() override;
};

}  // namespace bt
