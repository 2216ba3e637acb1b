// Pushes the bodies touching one run of a conveyor along the belt, with a
// force that grows with their weight, until they reach the belt's speed cap.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactListener.h"

namespace bt {

class Conveyor;
class Rigidbody2D;

class ConveyorCollider : public Component, public ContactListener {
 public:
  /// Speed cap per unit of power, units per second.
  static constexpr float MAXSpeed = 20;

  /// True on the upper run, false on the lower run (which pushes the other way).
  bool Top = true;
  /// The owning belt.
  Conveyor* conveyor = nullptr;
  /// The last force computed, newtons; y stays 0.
  Vec2 force{0, 0};

  /// One step's push on a body touching this run; false when the body is
  /// already at the belt's speed (or the run lies vertical) and gets nothing.
  bool Push(Rigidbody2D& body);

  void OnCollisionStay2D(const Collision2D& collision) override;
};

}  // namespace bt
