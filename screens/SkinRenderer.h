// The renderer of an animated duck drawn from parts (UI images on its bones).
// A skin arrives as per-object material properties whose main texture
// replaces the look of the skinned parts; properties without a texture put
// the parts' own look back.
//
//   { "type": "SkinRenderer", "parts": ["SkeletonUtility-Root/root/all/bone/Body", "..."] }
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace bt {

class Material;
class Sprite;
namespace ui {
class Image;
}

class SkinRenderer : public Component {
 public:
  /// The images the skin texture covers.
  std::vector<WeakRef<ui::Image>> parts;

  /// Applies per-object properties (null = none); shared materials are untouched.
  void SetPropertyBlock(std::shared_ptr<Material> block);
  const std::shared_ptr<Material>& GetPropertyBlock() const { return block_; }

 private:
  std::shared_ptr<Material> block_;
  // The parts' own sprites, kept the first time a skin replaces them.
  std::vector<std::shared_ptr<Sprite>> ownSprites_;
  bool saved_ = false;
};

}  // namespace bt
