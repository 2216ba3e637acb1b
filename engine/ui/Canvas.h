// The root of a tree of UI nodes and the renderer that draws it. A root
// canvas sizes its own rect to the screen (divided by its scale factor) and
// draws its whole subtree in hierarchy order, parents under children.
// Screen-space overlay canvases are drawn after every camera, in screen
// pixels; screen-space camera canvases are drawn by their camera, on a
// plane `planeDistance` in front of it, filling its view. Among canvases,
// the sorting layer and sortingOrder decide (overlay above camera canvases).
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace bt {
class Camera;
}

namespace bt::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Renderer {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// The camera of a screen-space camera canvas (without one it behaves as an overlay).
  WeakRef<Camera> worldCamera;
  /// Distance of a camera canvas's plane in front of its camera, world units.
  float planeDistance = 100;
  /// A nested canvas with its own sorting draws separately, by its own sortingOrder.
  bool overrideSorting = false;
  /// Canvas units → screen pixels (set by a CanvasScaler on the same node).
  float scaleFactor = 1;

  /// A canvas with no enabled canvas above it: it sizes and places itself.
  bool IsRootCanvas() const;
  /// A root, or a nested canvas with its own sorting: drawn and raycast on its own.
  bool DrawsItself() const { return overrideSorting || IsRootCanvas(); }
  /// The topmost canvas above (itself when it is a root): its mode and camera apply.
  Canvas* rootCanvas() const;
  /// The camera that shows this canvas; null for an overlay.
  Camera* EventCamera() const;
  /// Screen pixels → world point on this canvas's plane.
  Vec2 ScreenToWorld(Vec2 screen) const;
  /// World point on this canvas → screen pixels.
  Vec2 WorldToScreen(Vec2 world) const;

  /// Sizes and places a root canvas from the screen and its camera.
  void DriveRoot();
  /// Places every rect of the canvas from its parent rect.
  void UpdateLayout();
  void Draw(DrawContext& ctx) override;

  /// Enabled canvases in enabling order.
  static const std::vector<Canvas*>& All();
  /// Root canvases (and nested ones that sort themselves), topmost first.
  static void SortedForEvents(std::vector<Canvas*>& out);
  /// Lays out every enabled root canvas; keeps the overlay camera fitted to the screen.
  static void UpdateAllLayouts();

  ~Canvas() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool DrawnByThisCamera(const DrawContext& ctx) const;
  void DrawTree(DrawContext& ctx, class Node* node, float alpha, const Rect* clip, bool isRoot);
};

}  // namespace bt::ui
