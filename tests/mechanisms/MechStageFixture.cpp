/*
 * Builds and clears the small worlds that the mechanism tests run in. SetUp resets the globals,
 * starts the engine and registers the component types and object kinds that stage documents rely
 * on, and TearDown undoes this in reverse. Tests then load a document through Play or Edit, add
 * loose bodies with Drop, Pour, Duck or Floor, and advance time with RunSeconds. The kind registry
 * and game globals are shared by the whole process, so they are reset on both sides of each test.
 */
#include "tests/mechanisms/MechStageFixture.h"

#include <cmath>

#include "app/game/EveryKind.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Template.h"
#include "level/SceneSetting.h"
#include "level/Seams.h"
#include "level/factory/EntitiesFactory.h"
#include "level/objects/LevelComponents.h"
#include "mechanisms/MechanismComponents.h"
#include "tests/support/GameGlobals.h"
#include "water/WaterComponents.h"

namespace bt::test {

void MechStageTest::SetUp() {
  ResetGameGlobals();
  EngineTest::SetUp();
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  EntitiesFactory::ResetKinds();
  RegisterLevelComponents();
  RegisterMechanismComponents();
  RegisterEveryKind();
  RegisterWaterComponents();  // the duck template's own parts
  SceneSetting::Reload();
}

void MechStageTest::TearDown() {
  EngineTest::TearDown();
  EntitiesFactory::ResetKinds();
  ResetGameGlobals();
}

// A failed load is recorded without stopping the test, since a fatal assertion cannot be used in a
// function that returns a value. Callers must therefore check the result, or the object they take
// from it, for null.
LevelStage* MechStageTest::Play(const std::string& json) {
  LevelLoad load = LevelStage::Create(json);
  EXPECT_TRUE(load.ok()) << load.error;
  return load.stage;
}

LevelStage* MechStageTest::Edit(const std::string& json) {
  LevelLoad load = LevelStage::LoadAllObjToEditing(json);
  EXPECT_TRUE(load.ok()) << load.error;
  return load.stage;
}

std::string MechStageTest::RoundTrip(const std::string& record) {
  LevelStage* stage = Play(Document(record));
  if (!stage || stage->loadedObj.empty() || !stage->loadedObj[0]) return "<not loaded>";
  std::string text = stage->loadedObj[0]->GetJson();
  // The text is copied out before the world goes. The frame that follows lets the destruction
  // finish, so a test can call RoundTrip again on a fresh stage.
  LevelStage::DestroyWorld(false);
  engine().RunFrames(1);
  return text;
}

Node* MechStageTest::Drop(Vec2 at) {
  Node* n = Node::Create("DynamicParticle");
  n->tag = "DynamicParticle";
  n->layer = Layers::NameToLayer("Box");
  n->SetPosition({at.x, at.y, 0});
  n->AddComponent<Rigidbody2D>();
  n->AddComponent<CircleCollider2D>()->SetRadius(0.12f);
  return n;
}

std::vector<Node*> MechStageTest::Pour(Vec2 at, int columns, int rows) {
  std::vector<Node*> drops;
  // Drops are 0.24 across and set 0.25 apart, so neighbours start with a gap of 0.01 and are not
  // pushed apart by the solver. Four columns and two rows from (0, 0) end at (0.75, 0.25).
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) drops.push_back(Drop({at.x + c * 0.25f, at.y + r * 0.25f}));
  return drops;
}

Node* MechStageTest::Duck(Vec2 at) {
  auto duck = Templates::Instantiate("Prefabs/GameObj/Duck");
  EXPECT_TRUE(duck.ok()) << duck.error();
  if (!duck) return nullptr;
  (*duck)->SetPosition({at.x, at.y, 0});
  return *duck;
}

Node* MechStageTest::Floor(Vec2 at, Vec2 size) {
  Node* n = Node::Create("Floor");
  // With no Rigidbody2D added, the collider stays static and holds whatever lands on it.
  n->SetPosition({at.x, at.y, 0});
  n->AddComponent<BoxCollider2D>()->SetSize(size);
  return n;
}

// One second is 60 frames. Rounding, not truncating, stops a float product just under a whole
// number from losing a frame: 1.2 s is 72 frames.
void MechStageTest::RunSeconds(float seconds) { engine().RunFrames(static_cast<int>(std::lround(seconds * 60))); }

}  // namespace bt::test
