// What every scene that shows a level starts with, the game's and the
// editor's alike: the main camera and the plane the water is drawn on.
#pragma once

namespace bt {

/// Creates "Main Camera" (tag MainCamera, orthographic size 20, the sky
/// colour, at z -10) and "MetaballPlane" with its liquid renderer.
void CreateLevelSceneBase();

}  // namespace bt
