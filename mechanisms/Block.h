// A bar turning about a pivot at a fixed rate. It reuses the see-saw's pivot
// rule with the roles swapped: the root node is the pivot and carries the
// body, its child "Achor" is the visible bar with the sprite and collider, so
// `Left` puts the pivot at the bar's right end.
#pragma once

#include "mechanisms/Teeterboard.h"

namespace bt {

class Block : public Teeterboard {
 public:
  /// Rotation rate given to the block's own body, degrees per second.
  float speed = 0;

  /// The whole record, written here: the size is the bar's sliced sprite size.
  std::string Serialize() override;
  /// The see-saw's pivot toggles, then its turning speed.
  const PropertySheet& EditableProperties() const override;
  /// The see-saw's record, then "speed" (optional); in play the body spins.
  Result<bool> Deserialization(const bt::Json& record) override;
  void SetTransform() override;

 private:
  /// The bar's sprite when it is drawn sliced (tiled does not count).
  class SpriteRenderer* SlicedBar() const;
};

}  // namespace bt
