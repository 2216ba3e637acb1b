// Base of every 2D collider. A collider belongs to the body on its own node
// or on the nearest ancestor ("attached rigidbody"); with none it is static
// ground. Its shape follows the node's placement and lossy scale; changes to
// shape, offset, scale or placement reach the simulation before the next
// step or query.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace bt {

class ContactListener;
class PhysicsWorld;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool on);
  /// Shape offset in the node's local frame.
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 o);
  /// kg per unit^2; matters only for bodies with useAutoMass (and for inertia).
  float Density() const { return density_; }
  void SetDensity(float d);
  /// This collider's surface; falls back to the body's, then to the default.
  std::shared_ptr<PhysicsMaterial2D> SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m);
  /// The surface in effect (own, body's, or default).
  PhysicsMaterial2D EffectiveMaterial() const;
  /// Reapplies shape and material (after editing a shared material in place).
  void Refresh() { dirty_ = true; }

  /// The body this collider moves with, or null for static ground.
  Rigidbody2D* AttachedRigidbody() const;
  /// World bounds of the simulated shape (the node's position when it has none).
  Bounds2D GetBounds() const;
  /// Whether a world point lies inside the shape.
  bool OverlapPoint(Vec2 worldPoint) const;
  /// Colliders overlapping this one that pass the filter (never this one or
  /// those on the same body), up to maxCount, in the order the broad phase
  /// reports them; returns how many were written.
  int OverlapCollider(const ContactFilter2D& filter, Collider2D** results, int maxCount) const;
  /// Whether the shape is in the simulation now.
  bool HasShape() const { return !fixtures_.empty(); }
  const std::vector<b2Fixture*>& Fixtures() const { return fixtures_; }
  /// Query de-duplication: whether this query (mark) has seen the collider.
  bool SeenInQuery(uint32_t mark) const { return queryMark_ == mark; }
  /// Marks the collider as seen; false when it already was.
  bool TakeQueryMark(uint32_t mark) {
    if (queryMark_ == mark) return false;
    queryMark_ = mark;
    return true;
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Receives Box2D shapes in the body's frame.
  class ShapeSink {
   public:
    virtual ~ShapeSink() = default;
    virtual void Add(const b2Shape& shape) = 0;
  };

 protected:
  Collider2D() = default;
  /// Emits the shape, mapping node-local points with `toBody`.
  virtual void BuildShapes(const Affine2& toBody, ShapeSink& sink) const = 0;
  void MarkDirty() { dirty_ = true; }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  friend class ContactRecorder;
  struct ListenerRef {
    WeakRef<Component> component;
    ContactListener* listener;
  };
  /// Brings the simulation in line with the node and fields (outside the step).
  void Sync();
  void Rebuild();
  void DestroyFixtures();
  void Refilter();
  Rigidbody2D* FindBody() const;
  void Attach(Rigidbody2D* rb);
  Affine2 NodeToBody() const;
  b2Body* TargetBody() const;
  const std::vector<ListenerRef>& Listeners();
  bool IsGoing() const;

  Vec2 offset_;
  bool isTrigger_ = false;
  float density_ = 1;
  std::shared_ptr<PhysicsMaterial2D> material_;

  PhysicsWorld* world_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  Rigidbody2D* attached_ = nullptr;
  Affine2 rel_{};
  uint64_t stamp_ = 0;
  int layer_ = -1;
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
  uint32_t queryMark_ = 0;
  bool registered_ = false;
  bool active_ = false;
  bool dirty_ = true;
  bool attachDirty_ = true;
  std::vector<ListenerRef> listeners_;
  uint64_t listenerGen_ = 0;
};

}  // namespace bt
