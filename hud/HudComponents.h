// Registers the HUD window (LevelUIView) with the template registry and
// connects it to the game-scene controller (opening and closing the HUD over
// a level) and to the stage (the top bar's lock at success). The game and the
// tests call it once, after RegisterScreensCoreComponents().
#pragma once

namespace bt {

void RegisterHudComponents();

}  // namespace bt
