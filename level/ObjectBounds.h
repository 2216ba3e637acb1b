// Where level objects show in the world: the box around what an object's
// renderers draw (sprites, lines, meshes), found the same way for the
// thumbnail's framing and for the hint window, which keeps its plates off
// the level's objects. The scenery is no object and never counts.
#pragma once

#include <optional>
#include <vector>

#include "engine/render/Sprite.h"

namespace bt {

class LevelStage;
class Node;

/// Grows a by b (either may be empty).
std::optional<Rect> Union(const std::optional<Rect>& a, const std::optional<Rect>& b);

/// The world rectangle around everything drawn under node (itself and its
/// active children): sprites, lines and meshes. Nullopt when nothing is drawn.
/// Text and particles are left out: their extent is not known before drawing.
std::optional<Rect> DrawnWorldBounds(const Node& node);

/// One box per live object of the stage, in stage order. Hint labels (the
/// "HintObj" kind) are left out unless withHintLabels.
std::vector<Rect> StageObjectBounds(const LevelStage& stage, bool withHintLabels);

/// The box around the stage's objects without its hint labels: the puzzle
/// itself. Nullopt for a stage without objects.
std::optional<Rect> StageContentBounds(const LevelStage& stage);

}  // namespace bt
