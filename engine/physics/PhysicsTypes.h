// Small value types shared by the physics components and queries.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace bt {

class Collider2D;
class Rigidbody2D;
class Node;

/// How a body takes part in the simulation.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

/// Axes a dynamic body may not move along, in world axes.
enum class RigidbodyConstraints2D : uint32_t {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

/// Force: continuous, acts during the next step only. Impulse: changes the velocity at once.
enum class ForceMode2D { Force = 0, Impulse = 1 };

/// World-space axis-aligned box.
struct Bounds2D {
  Vec2 center;
  Vec2 size;
  Vec2 Min() const { return center - size * 0.5f; }
  Vec2 Max() const { return center + size * 0.5f; }
  Vec2 Extents() const { return size * 0.5f; }
};

/// Which colliders an overlap query counts.
struct ContactFilter2D {
  bool useLayerMask = false;
  uint32_t layerMask = 0xffffffffu;
  /// Trigger colliders count only when set.
  bool useTriggers = false;

  static ContactFilter2D NoFilter() { return {false, 0xffffffffu, true}; }
  ContactFilter2D& SetLayerMask(uint32_t mask) {
    useLayerMask = true;
    layerMask = mask;
    return *this;
  }
  bool PassesLayer(int layer) const { return !useLayerMask || (layerMask & (1u << layer)); }
};

/// One hit of a ray or shape cast.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  /// World point of the hit.
  Vec2 point;
  /// Surface normal at the hit, pointing away from the hit collider.
  Vec2 normal;
  /// Along the cast, in world units.
  float distance = 0;
  /// Along the cast, 0..1 of the cast length.
  float fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
  /// The hit collider's node, or null.
  Node* node() const;
};

/// One point of a contact, world space.
struct ContactPoint2D {
  Vec2 point;
  /// Points from the other collider towards this one.
  Vec2 normal;
};

/// What a collision callback receives. Contact points and relative velocity
/// are taken when the contact begins (for Stay and Exit they are the entry's).
struct Collision2D {
  /// The other collider (the one that touched us).
  Collider2D* collider = nullptr;
  /// The other collider's body, or null when it is static ground.
  Rigidbody2D* rigidbody = nullptr;
  /// Our own collider.
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  /// Velocity of the other body relative to ours at the first contact point, units per second.
  Vec2 relativeVelocity;
  ContactPoint2D contacts[2];
  int contactCount = 0;
  /// The other collider's node.
  Node* node() const;
};

}  // namespace bt
