// One gate of a linked pair: a body entering either gate's trigger area
// leaves the other gate's exit point along that gate's facing direction
// (docs/mechanisms.md, "Portal"). One record describes both gates; the first
// gate (transferType 1) is the level object and saves and loads its partner.
#pragma once

#include "engine/core/Object.h"
#include "level/objects/Primitives.h"

namespace bt {

class Collider2D;
class PortalTransfer;

class Portal : public Primitives {
 public:
  /// The partner gate; the two reference each other.
  WeakRef<Portal> other;
  /// The transfer behaviour on the child "Trigger".
  PortalTransfer* portalTransfer = nullptr;
  /// The collider on the child "Collider" (kept for reference).
  Collider2D* collider = nullptr;
  /// Child "Point": where bodies arriving through this gate are placed.
  Node* point = nullptr;
  /// 1 for the first gate of the pair, 2 for the second.
  int transferType = 1;

  /// Links two freshly made gates (the factory's pair step): the first gets
  /// transferType 1, the second 2, each the other as partner.
  static void LinkPair(Primitives& first, Primitives& second);

  /// Removes the partner from the editing stage and destroys its node.
  void DeleOther();

  void Awake() override;
  /// Both gates' placements from "r1", "px1", "py1", "r2", "px2", "py2".
  Result<bool> Deserialization(const bt::Json& record) override;
  /// Both gates' placements, then "prefabType" and "type" (no size keys).
  std::string Serialize() override;
};

}  // namespace bt
