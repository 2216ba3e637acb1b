// The windows the game opens around a level: home, skins, the in-level HUD,
// the result and selection screens. They live in libraries above the game
// scene, which reaches them through the seams (level/Seams.h); registering
// them here fills those seams, so the game and the tests that play it through
// its menus see the same screens.
#pragma once

namespace bt {

/// Registers every window's component types and fills the seams the game
/// scene and the HUD open them through (home, HUD, result, three-star offer, level list).
/// Call after RegisterGameComponents(). Safe to call again.
void RegisterGameWindows();

}  // namespace bt
