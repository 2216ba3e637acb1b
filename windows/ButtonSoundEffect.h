// Gives a button or a switch of a window template its click sound, by type:
// Nomal "Common:button", Use "Common:newbutton", Coins "SFX:coins". Silent
// while the player's sound switch is off.
//
//   { "type": "ButtonSoundEffect", "buttonType": "Coins" }
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace bt {

enum class ButtonType { Nomal = 0, Use = 1, Coins = 2 };

class ButtonSoundEffect : public Component {
 public:
  ButtonType type = ButtonType::Nomal;

  /// The sound key of a type.
  static const std::string& SoundKey(ButtonType type);
  /// Plays this component's sound unless the sound switch is off.
  void PlaySound() const;

  void Start() override;
  void OnDestroy() override;

 private:
  int buttonToken_ = 0;
  int toggleToken_ = 0;
};

}  // namespace bt
