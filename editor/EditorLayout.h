// The editor's windows laid out for the window's shape. Portrait: the file
// panel across the top (its controls flowing into as many rows as the width
// needs), the palette along the bottom, the menu button and the play toggle
// in the top corners below the panel. Landscape: the file panel as a column
// on the left with the toggle at its foot, the palette as a column on the
// right scrolling up and down. The selection frame's panels take the sides
// the main window hides while an object is selected. The level browser
// keeps its controls a finger high like the rest (docs/editor.md).
#pragma once

#include "engine/core/Math.h"

namespace bt {

class Node;
class EditorListWindow;
class EditorTransformBorder;
class EditorUIWindow;

namespace EditorLayout {

/// Wider than tall: side columns instead of top and bottom strips.
bool IsLandscape(Vec2 canvasSize);
/// Scale of the selection frame's panels: 1 in portrait, smaller on short windows.
float PanelScale(Vec2 canvasSize);

/// The size of `window`'s rect when it differs from `laidOutFor` (which it then takes), so a
/// window lays itself out once per new shape; false when unchanged or empty.
bool TakeNewSize(Node* window, Vec2& laidOutFor, Vec2& size);

/// Places the main window's panel, palette, menu button and toggle.
void LayOutMainWindow(EditorUIWindow& window, Vec2 canvasSize);
/// Places the level browser's folder field and its button across the top,
/// the close button at the bottom right, and its grid of levels between,
/// with as many columns as the width holds (at least three).
void LayOutBrowser(EditorListWindow& window, Vec2 canvasSize);
/// Places the selection frame's "Common", "Other" and "MoveCube" panels.
void LayOutFrame(EditorTransformBorder& frame, Vec2 canvasSize);

}  // namespace EditorLayout
}  // namespace bt
