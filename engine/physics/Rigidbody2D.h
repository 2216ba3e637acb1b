// A 2D rigid body on its node. Colliders on this node and on descendants
// without a body of their own belong to it. The node's world position and
// rotation are the body's; moving the node by code moves the body, and after
// each step the world writes the body's pose back to the node.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;
class b2Joint;

namespace bt {

class Collider2D;
class PhysicsWorld;

/// Settings a body is created from (template fields read into this first).
struct Rigidbody2DDef {
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  /// Mass in kilograms, used unless useAutoMass.
  float mass = 1;
  /// Mass from the colliders' densities and areas instead.
  bool useAutoMass = false;
  float gravityScale = 1;
  /// Linear damping per second.
  float drag = 0;
  /// Angular damping per second.
  float angularDrag = 0.05f;
  RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
  /// Continuous collision against other dynamic bodies too (costly; for a few fast bodies).
  bool bullet = false;
  /// Caps the speed after each step, units per second; 0 = no cap.
  float maxSpeed = 0;
  bool simulated = true;
  bool allowSleep = true;
  /// A drop of liquid: it does not collide with other liquid bodies; the
  /// world's liquid pass makes the drops act on each other instead.
  bool liquid = false;
  bool hasCenterOfMass = false;
  /// Centre of mass in the body's local frame (used when hasCenterOfMass).
  Vec2 centerOfMass;
  Vec2 velocity;
  /// Degrees per second, counter-clockwise.
  float angularVelocity = 0;
};

class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  explicit Rigidbody2D(const Rigidbody2DDef& def) : def_(def) {}
  ~Rigidbody2D() override;

  // --- type and mass ---------------------------------------------------------
  RigidbodyType2D BodyType() const { return def_.bodyType; }
  /// Takes effect at once (static <-> dynamic at run time included).
  void SetBodyType(RigidbodyType2D type);
  bool IsDynamic() const { return def_.bodyType == RigidbodyType2D::Dynamic; }
  /// Mass in kilograms (0 for static and kinematic bodies' effect, as set otherwise).
  float Mass() const;
  void SetMass(float kilograms);
  bool UseAutoMass() const { return def_.useAutoMass; }
  void SetUseAutoMass(bool on);
  /// Rotational inertia about the centre of mass, kg * units^2.
  float Inertia() const;
  /// Centre of mass in the body's local frame.
  Vec2 CenterOfMass() const;
  void SetCenterOfMass(Vec2 local);
  /// Back to the centre the colliders give.
  void ResetCenterOfMass();
  Vec2 WorldCenterOfMass() const;

  // --- motion ---------------------------------------------------------------
  /// Units per second.
  Vec2 Velocity() const;
  void SetVelocity(Vec2 v);
  /// Degrees per second, counter-clockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// Length of the velocity, units per second.
  float Speed() const { return Velocity().Length(); }
  /// Velocity of a world point fixed to the body, units per second.
  Vec2 GetPointVelocity(Vec2 worldPoint) const;
  float GravityScale() const { return def_.gravityScale; }
  void SetGravityScale(float scale);
  float Drag() const { return def_.drag; }
  void SetDrag(float perSecond);
  float AngularDrag() const { return def_.angularDrag; }
  void SetAngularDrag(float perSecond);
  RigidbodyConstraints2D Constraints() const { return def_.constraints; }
  void SetConstraints(RigidbodyConstraints2D c);
  bool FreezeRotation() const { return HasFlag(def_.constraints, RigidbodyConstraints2D::FreezeRotation); }
  void SetFreezeRotation(bool on);
  bool IsLiquid() const { return def_.liquid; }
  void SetLiquid(bool on);
  bool IsBullet() const { return def_.bullet; }
  void SetBullet(bool on);
  float MaxSpeed() const { return def_.maxSpeed; }
  void SetMaxSpeed(float unitsPerSecond) { def_.maxSpeed = unitsPerSecond; }

  /// World position of the body's origin (its node's position).
  Vec2 Position() const;
  /// World rotation in degrees.
  float Rotation() const;
  /// Teleports the body (and its node) now.
  void MovePosition(Vec2 world);
  void MoveRotation(float degrees);

  // --- forces ---------------------------------------------------------------
  /// Force in newtons at the centre of mass; with Impulse, N*s.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  /// Torque in N*units (counter-clockwise positive); with Impulse, N*units*s.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  // --- sleeping and simulation --------------------------------------------------
  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  void Sleep();
  void WakeUp();
  bool AllowSleep() const { return def_.allowSleep; }
  void SetAllowSleep(bool on);
  /// A body that is not simulated has no contacts and does not move.
  bool Simulated() const { return def_.simulated; }
  void SetSimulated(bool on);

  /// Shared surface for colliders of this body that have none of their own.
  std::shared_ptr<PhysicsMaterial2D> sharedMaterial;

  /// The colliders attached to this body.
  const std::vector<Collider2D*>& AttachedColliders() const { return colliders_; }
  const Rigidbody2DDef& Def() const { return def_; }
  /// Replaces every setting at once (before the body exists, or live).
  void SetDef(const Rigidbody2DDef& def);
  /// The Box2D body (null until enabled); for the physics layer's own use.
  b2Body* Body() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  void CreateBody();
  void DestroyBody();
  /// Switches the Box2D body on or off now, or after the step when inside it.
  void SetBodyEnabled(bool on);
  /// Moves the body to its node's placement (a move made by code).
  void Teleport();
  void ApplyMass();
  void ApplyConstraints();
  void DestroyConstraintJoint();
  void AfterStep();

  Rigidbody2DDef def_;
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  b2Joint* constraintJoint_ = nullptr;
  std::vector<Collider2D*> colliders_;
  uint64_t stamp_ = 0;
  size_t worldIndex_ = 0;
  bool massDirty_ = true;
  bool constraintsDirty_ = true;
  bool wasAwake_ = true;
};

}  // namespace bt
