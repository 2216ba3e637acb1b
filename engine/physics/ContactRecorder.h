// Box2D callbacks of the world: records contacts during the step (no hooks
// run inside it), applies the layer collision matrix and hears of fixtures
// and joints Box2D destroys implicitly.
#pragma once

#include <box2d/box2d.h>

namespace bt {

class PhysicsWorld;

class ContactRecorder : public b2ContactListener, public b2DestructionListener, public b2ContactFilter {
 public:
  explicit ContactRecorder(PhysicsWorld& world) : world_(world) {}
  void BeginContact(b2Contact* contact) override { Record(contact, true); }
  void EndContact(b2Contact* contact) override { Record(contact, false); }
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;
  /// The layer collision matrix.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

 private:
  void Record(b2Contact* contact, bool begin);
  PhysicsWorld& world_;
};

}  // namespace bt
