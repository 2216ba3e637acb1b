#include "tests/level/LevelFixture.h"

#include "app/game/GameSetup.h"
#include "level/SceneSetting.h"
#include "level/factory/EntitiesFactory.h"
#include "level/objects/LevelComponents.h"
#include "tests/support/GameGlobals.h"

namespace bt::test {

void LevelTest::SetUp() {
  ResetGameGlobals();
  EngineTest::SetUp();
  // Shipped templates may carry any module's components; the kinds stay
  // unregistered here so the stage's own rules are tested with stand-ins.
  RegisterGameComponents();
  EntitiesFactory::ResetKinds();
  RegisterLevelComponents();
  SceneSetting::Reload();
}

void LevelTest::TearDown() {
  EngineTest::TearDown();
  EntitiesFactory::ResetKinds();
  ResetGameGlobals();
}

LevelStage* LevelTest::Play(const std::string& json) {
  LevelLoad load = LevelStage::Create(json);
  EXPECT_TRUE(load.ok()) << load.error;
  return load.stage;
}

}  // namespace bt::test
