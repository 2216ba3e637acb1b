/*
 * Hooks a click sound onto the button or toggle that shares its node. Start subscribes and keeps
 * the token, each click maps the type to a sound key, and OnDestroy uses the token to unsubscribe.
 */
#include "windows/ButtonSoundEffect.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "platform/sound/Common.h"
#include "platform/sound/Voice.h"

namespace bt {

const std::string& ButtonSoundEffect::SoundKey(ButtonType type) {
  static const std::string kNomal = "Common:button", kUse = "Common:newbutton", kCoins = "SFX:coins";
  switch (type) {
    case ButtonType::Use: return kUse;
    case ButtonType::Coins: return kCoins;
    case ButtonType::Nomal: break;
  }
  // Also reached by a value outside the enum, so the returned reference is valid for any input.
  return kNomal;
}

void ButtonSoundEffect::PlaySound() const {
  if (!Voice::GetVoice()) return;
  Common::PlaySoundEffect(SoundKey(type));
}

void ButtonSoundEffect::Start() {
  // The button wins when a node has both controls, so one click cannot subscribe twice.
  if (auto* button = node()->GetComponent<ui::Button>()) {
    buttonToken_ = button->onClick.Add([this] { PlaySound(); });
  } else if (auto* toggle = node()->GetComponent<ui::Toggle>()) {
    toggleToken_ = toggle->onValueChanged.Add([this](bool) { PlaySound(); });
  }
}

void ButtonSoundEffect::OnDestroy() {
  // The control may outlive this component (removed on its own).
  if (buttonToken_)
    if (auto* button = node()->GetComponent<ui::Button>()) button->onClick.Remove(buttonToken_);
  // A token of 0 means Start made no subscription here.
  if (toggleToken_)
    if (auto* toggle = node()->GetComponent<ui::Toggle>()) toggle->onValueChanged.Remove(toggleToken_);
}

}  // namespace bt
