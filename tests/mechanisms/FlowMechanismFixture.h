// A headless engine with the level, mechanism and water-pool kinds registered,
// and helpers to build small stages for the conveyor, fan and portal tests:
// records, documents, stand-ins for water drops and loose boxes.
#pragma once

#include <functional>
#include <string>

#include "app/game/EveryKind.h"
#include "app/game/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/LevelStage.h"
#include "level/SceneSetting.h"
#include "level/Seams.h"
#include "level/factory/EntitiesFactory.h"
#include "level/objects/LevelComponents.h"
#include "mechanisms/MechanismComponents.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/LevelText.h"
#include "tests/support/TestEngine.h"

namespace bt::test {

class FlowMechanismTest : public EngineTest {
 protected:
  /// Radius of a water drop stand-in, world units.
  static constexpr float kDropRadius = 0.12f;

  void SetUp() override {
    ResetGameGlobals();
    EngineTest::SetUp();
    RegisterGameComponents();  // shipped templates (the Duck's) use every module's types
    EntitiesFactory::ResetKinds();
    RegisterLevelComponents();
    RegisterMechanismComponents();
    RegisterEveryKind();
    SceneSetting::Reload();
  }
  void TearDown() override {
    LevelStage::DestroyWorld(false);
    LevelStage::DestroyWorld(true);
    EngineTest::TearDown();
    EntitiesFactory::ResetKinds();
    ResetGameGlobals();
  }

  /// A play stage of a document that must load.
  LevelStage* Play(const std::string& json) {
    LevelLoad load = LevelStage::Create(json);
    EXPECT_TRUE(load.ok()) << load.error;
    return load.stage;
  }
  /// The error of a document that must fail to load.
  std::string PlayFails(const std::string& json) {
    LevelLoad load = LevelStage::Create(json);
    EXPECT_FALSE(load.ok()) << json;
    return load.error;
  }
  /// The first level object of a stage, as its class.
  template <class T>
  static T* First(LevelStage* stage) {
    for (auto& ref : stage->loadedObj)
      if (auto* t = dynamic_cast<T*>(ref.Get())) return t;
    return nullptr;
  }

  /// A dynamic body at a world point: a drop of water (tag "DynamicParticle",
  /// layer "Box") by default.
  static Rigidbody2D* Drop(Vec2 at, Vec2 velocity = {}, float gravityScale = 1) {
    Node* n = Node::Create("DynamicParticle");
    n->tag = "DynamicParticle";
    n->layer = Layers::NameToLayer("Box");
    n->SetPosition({at.x, at.y, 0});
    Rigidbody2DDef def;
    def.mass = 0.05f;
    def.gravityScale = gravityScale;
    def.velocity = velocity;
    auto* body = n->AddComponent<Rigidbody2D>(def);
    n->AddComponent<CircleCollider2D>()->SetRadius(kDropRadius);
    return body;
  }
  /// A loose crate of the given size and mass.
  static Rigidbody2D* Crate(Vec2 at, Vec2 size, float mass, Vec2 velocity = {}, float gravityScale = 1) {
    Node* n = Node::Create("Crate");
    n->SetPosition({at.x, at.y, 0});
    Rigidbody2DDef def;
    def.mass = mass;
    def.gravityScale = gravityScale;
    def.velocity = velocity;
    auto* body = n->AddComponent<Rigidbody2D>(def);
    n->AddComponent<BoxCollider2D>()->SetSize(size);
    return body;
  }
  /// A stand-in for the Duck: a dynamic ball tagged "Player" as heavy and as
  /// round as the Duck's template, a bullet like it.
  static Node* Duck(Vec2 at, Vec2 velocity = {}) {
    Node* n = Node::Create("Duck");
    n->tag = "Player";
    n->layer = Layers::NameToLayer("Player");
    n->SetPosition({at.x, at.y, 0});
    Rigidbody2DDef def;
    def.mass = 1;
    def.bullet = true;
    def.angularDrag = 0.5f;
    def.velocity = velocity;
    n->AddComponent<Rigidbody2D>(def);
    n->AddComponent<CircleCollider2D>()->SetRadius(0.45f);
    return n;
  }
  /// Runs frames until the predicate holds (true) or the budget is spent.
  bool RunUntil(const std::function<bool()>& done, int frames) { return engine().RunUntil(done, frames); }
  /// Whole seconds of play at 60 frames a second.
  void RunSeconds(float seconds) { engine().RunFrames(static_cast<int>(seconds * 60)); }
};

}  // namespace bt::test
