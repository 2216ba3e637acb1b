// Puts a skin look (DuckSkinLook) on a duck: the world duck of a level
// (SpriteRenderer parts) or a UI duck (Image parts) alike. Parts are found
// by node name anywhere below the duck, so the look stays on whatever parts
// the duck's own template has; a part of the look the duck lacks is simply
// skipped. The applier lives on the duck's root node and remembers the
// parts' own sprites, so another look (or none) replaces the last one
// cleanly. Only sprites change: colliders, bodies and masses stay as built.
//
//   DuckSkin::ApplyInUse(duckNode);              // the skin the player wears
//   DuckSkin::Apply(duckNode, &look);            // any look; nullptr = the duck's own
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace bt {

class Node;
class SpriteRenderer;
struct Sprite;
struct DuckSkinLook;
struct SkinTemplate;
namespace ui {
class Image;
}

class DuckSkin : public Component {
 public:
  /// Accessory nodes are named this prefix + the accessory's name.
  static constexpr const char* kAccessoryPrefix = "Skin_";

  /// Puts `look` on the duck below `duck` (nullptr: the duck's own look).
  static DuckSkin* Apply(Node* duck, const DuckSkinLook* look);
  /// Puts the look of a skin row on (a row without `aniIcon` is the duck's
  /// own look); false (logged, the duck's own look stays) when the row's
  /// look document is missing or malformed.
  static bool ApplySkin(Node* duck, const SkinTemplate& skin);
  /// Puts on the skin in use (the profile's UsedSkinKey). A key without a
  /// row gives the duck its own look.
  static void ApplyInUse(Node* duck);

  /// The name of the look worn ("" for the duck's own).
  const std::string& LookName() const { return lookName_; }
  /// The accessory nodes added by the look worn.
  std::vector<Node*> Accessories() const;

  /// A sprite recoloured towards `target`: hue taken from it, saturation and
  /// brightness scaled from the sprite's own average, so gradients,
  /// outlines and highlights keep their shading. Cached per sprite and colour.
  static std::shared_ptr<Sprite> Recolour(const std::shared_ptr<Sprite>& sprite, Color target);

 private:
  struct OwnLook {
    WeakRef<SpriteRenderer> renderer;
    WeakRef<ui::Image> image;
    std::shared_ptr<Sprite> sprite;
  };
  void Restore();
  void Recolour(Node* n, const DuckSkinLook& look);
  void AddAccessories(Node* n, const DuckSkinLook& look);
  void Remember(SpriteRenderer* r, ui::Image* img);

  std::vector<OwnLook> own_;
  std::vector<WeakRef<Node>> accessories_;
  std::string lookName_;
};

}  // namespace bt
