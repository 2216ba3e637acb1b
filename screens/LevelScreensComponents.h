// Registers the result and selection screens' component types with the
// template registry (ResultView, ThreeStarView, MultMoneyView, TurntableView,
// ChapterView, LevelListView, ChapterItemView, LevelItemView, ListScrollRect)
// and connects them to the flows that open them: the game-scene controller's
// result windows, the HUD's back button and the home window's level button.
// The game and the tests call it once, after RegisterScreensCoreComponents().
#pragma once

namespace bt {

void RegisterLevelScreensComponents();

}  // namespace bt
