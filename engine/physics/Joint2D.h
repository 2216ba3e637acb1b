// Base of the joints. A joint sits on a node with a Rigidbody2D and ties that
// body to `connectedBody`, or to the world when there is none. The Box2D
// joint is made before the next step once both bodies exist, and goes when
// either body is destroyed (it is not remade then).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;
class b2Joint;
struct b2DistanceJointDef;

namespace bt {

class PhysicsWorld;

class Joint2D : public Component {
 public:
  ~Joint2D() override;

  /// The other body; null = the world.
  Rigidbody2D* ConnectedBody() const { return connected_.Get(); }
  void SetConnectedBody(Rigidbody2D* rb);
  /// Anchor in the own node's local frame.
  Vec2 anchor;
  /// Anchor in the connected node's local frame (world point without a connected body).
  Vec2 connectedAnchor;
  /// Computes connectedAnchor so both anchors meet when the joint is made.
  bool autoConfigureConnectedAnchor = true;
  /// Whether the two bodies still collide with each other.
  bool enableCollision = false;

  /// The joint is in the simulation.
  bool IsActive() const { return joint_ != nullptr; }
  /// A body it joined was destroyed; the joint is gone for good.
  bool IsBroken() const { return broken_; }
  /// Force the joint applies to hold its body, newtons (last step).
  Vec2 ReactionForce() const;
  float ReactionTorque() const;
  /// Own body.
  Rigidbody2D* AttachedRigidbody() const;
  b2Joint* Joint() const { return joint_; }

  /// Makes the joint again from the current fields before the next step.
  void Rebuild();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Joint2D() = default;
  /// Makes the Box2D joint between A (connected or ground) and B (own body).
  virtual b2Joint* Create(PhysicsWorld& world, b2Body* a, b2Body* b) = 0;
  /// Updates live settings on an existing joint (motor, limits, stiffness).
  virtual void Update() {}
  /// World position of the anchor and of the connected anchor.
  Vec2 WorldAnchor() const;
  Vec2 WorldConnectedAnchor() const;
  /// The bodies, anchors and rest length of a distance-style joint (distance and
  /// spring joints); with autoConfigure the length is measured now and kept in `distance`.
  void FillDistanceDef(b2DistanceJointDef& d, b2Body* a, b2Body* b, float& distance, bool autoConfigure) const;
  /// The bodies, anchors, reference angle and collision of a joint that pins
  /// its body at the anchor (fixed, hinge and slider joints; Joint2D.cpp
  /// instantiates it for their Box2D definitions).
  template <class Def>
  void FillPinnedDef(Def& d, b2Body* a, b2Body* b) const;

 private:
  friend class PhysicsWorld;
  friend class ContactRecorder;
  void TryCreate(PhysicsWorld& world);
  void DestroyJoint();
  void Goodbye();

  WeakRef<Rigidbody2D> connected_;
  bool hasConnected_ = false;
  PhysicsWorld* world_ = nullptr;
  b2Joint* joint_ = nullptr;
  bool pending_ = false;
  bool broken_ = false;
  bool reported_ = false;
  size_t worldIndex_ = 0;

 protected:
  b2Joint* joint() const { return joint_; }
};

/// Angle limits of a hinge, degrees relative to the angle at creation.
struct JointAngleLimits2D {
  float min = 0;
  float max = 0;
};
/// Translation limits of a slider, units.
struct JointTranslationLimits2D {
  float min = 0;
  float max = 0;
};
/// Motor: speed in degrees per second (hinge) or units per second (slider);
/// the most torque (or force) it may use.
struct JointMotor2D {
  float motorSpeed = 0;
  float maxMotorTorque = 10000;
};

}  // namespace bt
