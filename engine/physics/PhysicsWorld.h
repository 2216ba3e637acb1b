// The simulation of the running engine: one Box2D world, stepped in the
// engine's fixed steps. Created on first use. One step:
//   1. sync: code moves of nodes reach their bodies, dirty colliders are
//      rebuilt, pending joints are created
//   2. the liquid pass (drops of liquid act on each other, LiquidSolver.h),
//      then the Box2D step (contacts are only recorded during it)
//   3. poses of moving bodies are written back to their nodes
//   4. contact and trigger hooks run, in the order Box2D reported the contacts
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/LiquidSolver.h"
#include "engine/physics/PairTable.h"
#include "engine/physics/PhysicsTypes.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Joint;

namespace bt {

class Collider2D;
class Joint2D;
class Rigidbody2D;
class ContactRecorder;

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  /// The running engine's world, created on first use.
  static PhysicsWorld& Get();
  /// The running engine's world if it has one (never creates).
  static PhysicsWorld* Current();

  void FixedStep(float dt) override;
  /// One full step (sync, simulate, write back, hooks) of dt seconds.
  void Step(float dt);
  /// Brings the simulation in line with the scene without stepping.
  void SyncTransforms();

  /// Units per second squared.
  Vec2 Gravity() const;
  void SetGravity(Vec2 g);
  int velocityIterations = 8;
  int positionIterations = 3;
  /// How far from the origin a body may get, world units; one beyond it (or
  /// with a state that is not finite) has run away and leaves the simulation.
  /// Falling at Box2D's top speed it takes hours to get there.
  static constexpr float kRunawayDistance = 1e6f;
  /// Whether ray and shape casts report trigger colliders.
  bool queriesHitTriggers = true;

  // --- layer collision matrix ---------------------------------------------------
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  /// Layers that a collider on `layer` collides with.
  uint32_t CollisionMask(int layer) const;

  b2World& World() { return *world_; }
  /// The pass that makes liquid bodies behave as one liquid.
  LiquidSolver& Liquid() { return liquid_; }
  /// The shared static body of colliders that have no body of their own.
  b2Body* Ground() const { return ground_; }
  /// Steps taken so far.
  uint64_t StepCount() const { return steps_; }
  /// A fresh mark for de-duplicating colliders within one query.
  uint32_t NextQueryMark() { return ++queryMark_; }
  /// The collider owning a fixture.
  static Collider2D* ColliderOf(const b2Fixture* f);

  // --- registration (used by the components) -------------------------------------
  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  /// A body became liquid or solid.
  void LiquidChanged(Rigidbody2D* rb);
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  /// The collider leaves the simulation: its contacts end now and the other
  /// sides hear of it at once.
  void ColliderDisabled(Collider2D* c);
  void AddJoint(Joint2D* j);
  void RemoveJoint(Joint2D* j);
  /// Colliders below `node` re-check which body they belong to.
  void MarkAttachDirty(Node* node);
  /// Box2D refuses to destroy during its step: a body, fixture or joint that
  /// its component disowned then (user data cleared) goes once the step ends.
  void DestroyAfterStep(b2Body* body) { doomedBodies_.push_back(body); }
  void DestroyAfterStep(b2Fixture* fixture) { doomedFixtures_.push_back(fixture); }
  void DestroyAfterStep(b2Joint* joint) { doomedJoints_.push_back(joint); }
  /// Likewise for switching a body on or off: it follows its component after the step.
  void EnableAfterStep(Rigidbody2D* rb) { enableAfterStep_.push_back(rb); }

 private:
  friend class ContactRecorder;
  struct RawContact {
    uint32_t slotA, genA, slotB, genB;
    bool begin;
    bool sensor;
    int pointCount;
    Vec2 points[2];
    Vec2 normal;  // from A to B
    Vec2 relVel;  // B relative to A
  };
  struct Pair {
    uint32_t slotA, genA, slotB, genB;
    int fixtureCount;
    bool sensor;
    bool fresh;
    int pointCount;
    Vec2 points[2];
    Vec2 normal;
    Vec2 relVel;
  };
  enum class EventKind { Enter, Stay, Exit };
  struct Event {
    EventKind kind;
    Pair pair;
  };

  void DestroyDoomed();
  void WriteBack();
  /// A body whose state is not finite, or that is farther from the origin
  /// than anything in play can go (kRunawayDistance).
  static bool RanAway(const b2Body& body);
  /// Closes the gaps that removed bodies and joints left, keeping the order.
  void Compact();
  void ProcessContacts();
  void Dispatch(const Event& e);
  void DeliverSide(EventKind kind, const Pair& p, bool sideA);
  Collider2D* ColliderAt(uint32_t slot, uint32_t gen) const;
  void RemovePairAt(size_t index);
  static uint64_t Key(uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; }

  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactRecorder> recorder_;
  LiquidSolver liquid_;
  b2Body* ground_ = nullptr;
  std::array<uint32_t, kLayerCount> masks_;
  // In creation order; a removed entry is null until the next Compact(), so
  // destroying a stage of n bodies costs n, not n squared.
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;  // by slot; null = free
  std::vector<uint32_t> freeSlots_;
  std::vector<Joint2D*> joints_;
  bool gaps_ = false;
  std::vector<RawContact> raw_;
  std::vector<RawContact> rawWork_;
  std::vector<Pair> pairs_;
  PairTable pairIndex_;
  std::vector<Event> events_;
  std::vector<Pair> exitScratch_;
  std::vector<Rigidbody2D*> enableAfterStep_;
  std::vector<b2Joint*> doomedJoints_;
  std::vector<b2Fixture*> doomedFixtures_;
  std::vector<b2Body*> doomedBodies_;
  uint64_t steps_ = 0;
  uint32_t queryMark_ = 0;
  bool stepping_ = false;
};

}  // namespace bt
