/*
 * Resolves two values lazily: a private copy of the shared material on first request, and the
 * sorting layer's index, looked up again when the layer name or the layer table's version changes.
 */
#include "engine/render/Renderer.h"

#include "engine/render/SortingLayers.h"

namespace bt {

Material& Renderer::material() {
  if (!ownMaterial_) {
    auto copy = std::make_shared<Material>(material_ ? *material_ : Material{});
    if (material_) copy->name = material_->name + " (Instance)";
    material_ = std::move(copy);
    ownMaterial_ = true;
  }
  return *material_;
}

int Renderer::SortingLayerIndex() const {
  if (cachedLayerIndex_ < 0 || cachedLayerVersion_ != SortingLayers::Version() || cachedLayerName_ != sortingLayerName) {
    cachedLayerName_ = sortingLayerName;
    cachedLayerVersion_ = SortingLayers::Version();
    cachedLayerIndex_ = SortingLayers::IndexOf(sortingLayerName);
  }
  return cachedLayerIndex_;
}

}  // namespace bt
