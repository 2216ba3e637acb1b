#include "tests/level/LevelFixture.h"

#include "app/game/GameSetup.h"
#include "level/LevelCatalog.h"
#include "level/LevelStageHooks.h"
#include "level/SceneSetting.h"
#include "level/factory/EntitiesFactory.h"
#include "level/objects/LevelComponents.h"

namespace bt::test {

void LevelTest::SetUp() {
  EngineTest::SetUp();
  // Shipped templates may carry any module's components; the kinds stay
  // unregistered here so the stage's own rules are tested with stand-ins.
  RegisterGameComponents();
  EntitiesFactory::ResetKinds();
  RegisterLevelComponents();
  SceneSetting::Reload();
  LevelStageHooks::Get() = {};
  LevelCatalog::Register(nullptr);
}

void LevelTest::TearDown() {
  EngineTest::TearDown();
  EntitiesFactory::ResetKinds();
  LevelStageHooks::Get() = {};
  LevelCatalog::Register(nullptr);
}

LevelStage* LevelTest::Play(const std::string& json) {
  LevelLoad load = LevelStage::Create(json);
  EXPECT_TRUE(load.ok()) << load.error;
  return load.stage;
}

}  // namespace bt::test
