// Registers the window manager's component types with the template registry
// (UIManager, UGUIEvent, QuitView, ButtonSoundEffect, AnimationPassEvent).
// The game and the tests call it once, after RegisterUiComponents().
#pragma once

namespace bt {

void RegisterScreensCoreComponents();

}  // namespace bt
