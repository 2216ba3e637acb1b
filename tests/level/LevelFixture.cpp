/*
 * Prepares and clears the shared state around each level test and builds the record and document
 * text that the tests load.
 */
#include "tests/level/LevelFixture.h"

#include "app/game/GameSetup.h"
#include "level/SceneSetting.h"
#include "level/factory/EntitiesFactory.h"
#include "format/NumberFormat.h"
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

// Runs in the reverse order of SetUp: the engine goes down first, while the registered kinds and
// globals are still in place.
void LevelTest::TearDown() {
  EngineTest::TearDown();
  EntitiesFactory::ResetKinds();
  ResetGameGlobals();
}

// The own text is pasted in as it stands, so it must start with a comma, as in ,"height":4. Type
// and variant aren't escaped.
std::string LevelTest::Record(const std::string& type, float sx, float sy, float r, float px, float py,
                              const std::string& variant, const std::string& own) {
  return "{\"sx\":" + FormatFloat(sx) + ",\"sy\":" + FormatFloat(sy) + ",\"r\":" + FormatFloat(r) +
         ",\"px\":" + FormatFloat(px) + ",\"py\":" + FormatFloat(py) + ",\"prefabType\":\"" + variant +
         "\",\"type\":\"" + type + "\"" + own + "}";
}

std::string LevelTest::Document(const std::string& records, const std::string& hint) {
  return "{\"tutorialHint\":\"" + hint + "\",\"root\":[" + records + "]}";
}

LevelStage* LevelTest::Play(const std::string& json) {
  // A failed load is recorded but doesn't stop the test, because a fatal assertion can't be used
  // in a function that returns a value.
  LevelLoad load = LevelStage::Create(json);
  EXPECT_TRUE(load.ok()) << load.error;
  return load.stage;
}

}  // namespace bt::test
