// A saw: a row of spikes one unit apart, centred on the saw, that pops every
// balloon it touches. With "bind" it fastens at the start of play to the body
// just below it and rides along with it.
#pragma once

#include "engine/physics/ContactListener.h"
#include "level/objects/Primitives.h"

namespace bt {

class FixedJoint2D;
class Node;
class Rigidbody2D;

class Serration : public Primitives, public ContactListener {
 public:
  /// Length of the binding ray below the saw, world units.
  static constexpr float kBindDistance = 1;

  // --- fields, in declaration order ------------------------------------------
  /// Number of spikes, at least 1 (property width).
  int _width = 1;
  /// Fasten to the body below at the start of play.
  bool needBind = false;
  /// The first spike ("spike_0"), copied for the others.
  Node* spikeTrans = nullptr;
  /// The saw's own body; made dynamic when the saw fastens.
  Rigidbody2D* rig = nullptr;

  int width() const { return _width; }
  /// Sets the spike count (at least 1) and lays the spikes out again.
  void SetWidth(int value);

  void Awake() override;
  /// Fastens to the body below, once, after the record was applied.
  void Start() override;
  /// Its width in teeth and whether it binds to what it touches.
  const PropertySheet& EditableProperties() const override;
  /// The common keys, then "width" and "bind" (both required integers).
  Result<bool> Deserialization(const bt::Json& record) override;
  /// The common keys, then "width" and "bind".
  std::string Serialize() override;

  void OnCollisionEnter2D(const Collision2D& collision) override;

  /// The joint made by fastening; null while the saw is not fastened.
  FixedJoint2D* BindJoint() const { return bindJoint_; }

 private:
  void LayOutSpikes();
  Node* MakeSpike();
  void Bind();
  FixedJoint2D* bindJoint_ = nullptr;
};

}  // namespace bt
