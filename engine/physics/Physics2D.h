// Scene queries and world settings of the running engine's simulation.
// Queries first bring the simulation up to date with code moves.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace bt {

class Physics2D {
 public:
  /// Every layer but "Ignore Raycast".
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vec2 Gravity();
  static void SetGravity(Vec2 g);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  /// Whether ray, shape and point queries report trigger colliders.
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);
  static void SyncTransforms();

  /// The nearest collider along the ray (an empty hit when none).
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                              uint32_t layerMask = kDefaultRaycastLayers);
  /// Every collider along the ray, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers);
  /// Every collider touched by a box (size, turned by angle degrees) swept from
  /// origin along direction for distance, nearest first, one hit per collider.
  static std::vector<RaycastHit2D> BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                              float distance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers);
  /// As BoxCastAll, into a reused vector (no allocation once it is big enough); returns the count.
  static int BoxCastNonAlloc(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                             std::vector<RaycastHit2D>& results, uint32_t layerMask = kDefaultRaycastLayers);
  /// A collider containing the point (the first the broad phase reports), or null.
  static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = kDefaultRaycastLayers);
  static Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                   uint32_t layerMask = kDefaultRaycastLayers);
  /// See Collider2D::OverlapCollider.
  static int OverlapCollider(const Collider2D* collider, const ContactFilter2D& filter, Collider2D** results,
                             int maxCount);
};

}  // namespace bt
