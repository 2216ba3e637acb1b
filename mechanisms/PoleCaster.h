// A lever, hinged at its right end, whose left end is pushed up by a constant
// force every physics step: held down it waits, let go it flings what sits on
// it. The pivot hinge and the swing's stop come from the object template.
#pragma once

#include "level/objects/Primitives.h"

namespace bt {

class Node;

class PoleCaster : public Primitives {
 public:
  // --- fields, in declaration order ------------------------------------------
  /// Upward force at the left end, newtons, every physics step.
  float force = 100;
  /// The pivot marker at the right end (child "Achor").
  Node* achorTrans = nullptr;

  void Awake() override;
  /// Its force.
  const PropertySheet& EditableProperties() const override;
  /// The common keys, then "force" (required).
  Result<bool> Deserialization(const bt::Json& record) override;
  /// The common keys, then "force".
  std::string Serialize() override;
  /// The base placement; the pivot marker stands upright at the right end,
  /// and the pivot hinge moves there with it.
  void SetTransform() override;
  /// Pushes the left end up, world up whatever the lever's rotation.
  void FixedUpdate() override;

  /// World point the force is applied at: the lever's left end.
  Vec2 PushPoint() const;
};

}  // namespace bt
