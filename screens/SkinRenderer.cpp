/*
 * Replaces the sprites of a set of UI images with one made from a skin's texture, or puts their
 * own sprites back when the properties carry no texture.
 */
#include "screens/SkinRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace bt {

void SkinRenderer::SetPropertyBlock(std::shared_ptr<Material> block) {
  block_ = std::move(block);
  // Saved only once: by a later call the parts may already be wearing a skin.
  if (!saved_) {
    ownSprites_.clear();
    for (auto& p : parts) ownSprites_.push_back(p ? p->sprite : nullptr);
    saved_ = true;
  }
  std::shared_ptr<Sprite> skin;
  if (block_ && block_->mainTexture) skin = Sprite::FromTexture(block_->mainTexture);
  for (size_t i = 0; i < parts.size(); ++i) {
    ui::Image* img = parts[i].Get();
    if (!img) continue;
    img->sprite = skin ? skin : (i < ownSprites_.size() ? ownSprites_[i] : nullptr);
  }
}

}  // namespace bt
