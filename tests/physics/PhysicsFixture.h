// Scenes for the physics tests: a headless engine with helpers that build
// bodies the way templates and game code do, and a listener that records
// what reached a node.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/TestEngine.h"

namespace bt::test {

/// Records every contact and trigger hook, with the other side's node name.
class Recorder : public Component, public ContactListener {
 public:
  std::vector<std::string> log;
  std::function<void(const Collision2D&)> onEnter;
  int Count(const std::string& what) const {
    int n = 0;
    for (auto& l : log)
      if (l.rfind(what, 0) == 0) ++n;
    return n;
  }
  void OnCollisionEnter2D(const Collision2D& c) override {
    log.push_back("CollisionEnter " + c.node()->name);
    if (onEnter) onEnter(c);
  }
  void OnCollisionStay2D(const Collision2D& c) override { log.push_back("CollisionStay " + c.node()->name); }
  void OnCollisionExit2D(const Collision2D& c) override { log.push_back("CollisionExit " + c.node()->name); }
  void OnTriggerEnter2D(Collider2D* o) override { log.push_back("TriggerEnter " + o->node()->name); }
  void OnTriggerStay2D(Collider2D* o) override { log.push_back("TriggerStay " + o->node()->name); }
  void OnTriggerExit2D(Collider2D* o) override { log.push_back("TriggerExit " + o->node()->name); }
};

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterPhysicsComponents();
  }

  Node* Box(const std::string& name, Vec2 pos, Vec2 size, RigidbodyType2D type, Node* parent = nullptr) {
    Node* n = Node::Create(name, parent);
    n->SetPosition({pos, 0});
    if (type != RigidbodyType2D::Static || withStaticBody_) {
      auto* rb = n->AddComponent<Rigidbody2D>();
      rb->SetBodyType(type);
    }
    n->AddComponent<BoxCollider2D>()->SetSize(size);
    return n;
  }
  /// A static box without a body (ground).
  Node* Ground(Vec2 pos = {0, -0.5f}, Vec2 size = {40, 1}) {
    Node* n = Node::Create("Ground");
    n->SetPosition({pos, 0});
    n->AddComponent<BoxCollider2D>()->SetSize(size);
    return n;
  }
  Node* Ball(const std::string& name, Vec2 pos, float radius = 0.12f, Node* parent = nullptr) {
    Node* n = Node::Create(name, parent);
    n->SetPosition({pos, 0});
    n->AddComponent<Rigidbody2D>();
    n->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return n;
  }
  /// Runs frames for about this many seconds of game time.
  void RunSeconds(float seconds) { engine().RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  bool withStaticBody_ = false;
};

}  // namespace bt::test
