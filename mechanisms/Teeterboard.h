// A see-saw plank turning about a pivot at its left end, its middle or its
// right end. The pivot node ("Achor") is placed from the plank's width; the
// template's hinge on the plank is re-anchored on the pivot whenever it moves.
#pragma once

#include <cstdint>

#include "level/objects/Primitives.h"

namespace bt {

class Node;

class Teeterboard : public Primitives {
 public:
  enum class Achor : int32_t { Left = 0, Mid = 1, Right = 2 };

  /// Where the pivot sits along the plank.
  Achor _achor = Achor::Mid;
  /// The pivot node (child "Achor").
  Node* achorTrans = nullptr;

  Achor achor() const { return _achor; }
  /// Stores the value and places the pivot at once.
  void SetAchorValue(Achor value);

  void Awake() override;
  std::string Serialize() override;
  /// One exclusive toggle per pivot place.
  const PropertySheet& EditableProperties() const override;
  /// "achor" (required), then the common keys, which place the pivot.
  Result<bool> Deserialization(const bt::Json& record) override;
  void SetTransform() override;

  /// Pivot local position (-sx/2, 0), (0, 0) or (sx/2, 0) from the placement
  /// width; any other value leaves it where it is.
  void SetAchor();

 protected:
  /// Reads "achor" into _achor without placing anything.
  Result<bool> ReadAchor(const bt::Json& record);
};

}  // namespace bt
