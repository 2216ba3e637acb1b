// Base of every component that draws: sprites, lines, meshes, text labels,
// particle effects, and the UI toolkit's graphics. Cameras draw renderers in
// the order: sorting layer, sorting order, distance (larger z first), then
// hierarchy order. Subclasses implement Draw with the node's WorldMatrix().
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"

namespace bt {

class Renderer : public Component {
 public:
  /// Named sorting layer (see SortingLayers).
  std::string sortingLayerName = "Default";
  /// Order inside the sorting layer; higher draws on top.
  int sortingOrder = 0;

  /// The material shared with every renderer that uses it (may be null).
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    ownMaterial_ = false;
  }
  /// This renderer's own material: copied from the shared one on first use,
  /// so changing it changes no other renderer.
  Material& material();

  /// Limits drawing to a world-space rectangle (set by UI masks); nullopt = none.
  void SetClipRect(std::optional<Rect> worldRect) { clip_ = worldRect; }
  const std::optional<Rect>& ClipRect() const { return clip_; }

  /// Position of the sorting layer in drawing order (cached per name).
  int SortingLayerIndex() const;

  /// Draws the renderer for the current camera.
  virtual void Draw(DrawContext& ctx) = 0;

 private:
  std::shared_ptr<Material> material_;
  bool ownMaterial_ = false;
  std::optional<Rect> clip_;
  mutable std::string cachedLayerName_;
  mutable int cachedLayerIndex_ = -1;
  mutable int cachedLayerVersion_ = -1;
};

}  // namespace bt
