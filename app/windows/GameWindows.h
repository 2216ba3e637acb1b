// The windows the game opens around a level: home, skins, the in-level HUD,
// the result and selection screens. They live in libraries above the game
// scene, which reaches them through its hooks; registering them here sets
// those hooks, so the game and the tests that play it through its menus see
// the same screens.
#pragma once

namespace bt {

/// Registers every window's component types and sets the game scene's window
/// hooks (home, HUD, result, three-star offer, chapter and level lists).
/// Call after RegisterGameComponents(). Safe to call again.
void RegisterGameWindows();

}  // namespace bt
