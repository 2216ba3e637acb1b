// Small helpers of the editor's windows: copying a node of a window template
// (rows, toggles, palette items, list entries), the pointer in a UI node's
// space, the canvas scale of the level, and the message of a full level.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace bt {

class Node;
namespace ui {
class RectTransform;
}

namespace EditorUi {

/// A live copy of the node at `nodePath` of the window template `templatePath`
/// under `parent`, shown. Copied subtrees carry no node references, so the
/// copy's input fields and toggles are wired to their children "Text" and
/// "Checkmark" here (Wire). Null (logged) when the node is not in the template.
Node* Copy(std::string_view templatePath, std::string_view nodePath, Node* parent);
/// Gives every input field below `root` without a text its child "Text" (and
/// its child "Placeholder", shown while it is empty), and every toggle
/// without a graphic its child "Checkmark".
void Wire(Node* root);

/// A screen point in the local space of `rect` (through its canvas's camera).
Vec2 ScreenToLocal(const ui::RectTransform* rect, Vec2 screen);
/// The local point of `rect`'s parent space that shows a world point of the level
/// (through the main camera to the screen, then the canvas).
Vec2 WorldToParentLocal(const ui::RectTransform* rect, Vec3 world);
/// Canvas units per level world unit for `rect`'s canvas and the main camera.
float CanvasUnitsPerWorldUnit(const ui::RectTransform* rect);

/// What the author is told when the level holds as many objects (or, for a
/// duck, as many ducks) as a level may: "关卡物体已达上限：300".
std::string LevelFullMessage(std::string_view kindName);

}  // namespace EditorUi
}  // namespace bt
