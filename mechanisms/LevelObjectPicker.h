// Finds the level object under a screen point for the pointer-event system,
// so taps reach breakable objects. The game-scene controller installs it
// when it sets up the camera; tests and tools install it themselves.
#pragma once

#include "engine/core/Math.h"

namespace bt {

class Node;

/// The node of a collider under the screen point (pixels, origin
/// bottom-left) seen through the main camera, preferring one that handles
/// pointer events; null when there is no main camera or nothing is there.
Node* PickLevelObject(Vec2 screen);

/// Makes PickLevelObject the running engine's world picker.
void InstallLevelObjectPicker();

}  // namespace bt
