/*
 * Loads documents into a stage, saves them and compares the text, for both the play stage and the
 * editing stage. The first test takes a stored document with many kinds in it, the second takes a
 * record from each registered type in turn. Saving may change the text on the first pass, for
 * example by adding an absent prefabType, so the strict comparison is between the first and the
 * second saved text. Each pass destroys its stage and runs a frame before the next load.
 */
#include <gtest/gtest.h>

#include "app/game/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "level/LevelStage.h"
#include "level/factory/EntitiesFactory.h"
#include "tests/level/LevelFixture.h"

using namespace bt;
using test::Document;
using test::Record;

class RoundTripTest : public test::LevelTest {
 protected:
  static std::string EveryKind() {
    auto bytes = Resources::ReadFile(BRIMTIDE_SOURCE_ASSETS "/../tests/level/EveryKind.json");
    // An ASSERT cannot be used in a function that returns a value, so a file that cannot be read
    // is reported here and gives empty text.
    EXPECT_TRUE(bytes) << bytes.error();
    return bytes ? std::string(bytes->begin(), bytes->end()) : "";
  }
};

TEST_F(RoundTripTest, ADocumentOfEveryKindIsAFixedPointAfterOnePass) {
  const std::string source = EveryKind();
  for (bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "editing stage" : "play stage");
    // The text is taken before the stage goes. The frame afterwards lets the delayed destruction
    // finish, so the next load does not meet nodes of this one.
    auto load = [&](const std::string& json) {
      LevelLoad l = edit ? LevelStage::LoadAllObjToEditing(json) : LevelStage::Create(json);
      EXPECT_TRUE(l.ok()) << l.error;
      std::string out = l.stage->GetJson();
      LevelStage::DestroyWorld(edit);
      engine().Frame();
      return out;
    };
    std::string once = load(source);
    Json doc = Json::parse(once);
    // An ASSERT, since the checks below index into the array.
    ASSERT_EQ(doc["root"].size(), 23u);
    EXPECT_EQ(doc["tutorialHint"], "1.5:(3,1)+4:(1,1)");
    EXPECT_EQ(doc["root"][0]["r"], 270);
    EXPECT_EQ(doc["root"][0]["px"], -4.5);
    EXPECT_EQ(doc["root"][0]["prefabType"], "");  // absent reads as the default variant
    // A record nested inside another object's record has to survive the trip as well.
    EXPECT_EQ(doc["root"][15]["Other"]["px"], 5);
    EXPECT_EQ(load(once), once);
  }
}

TEST_F(RoundTripTest, EveryKindsOwnRecordLoadsBackUnchanged) {
  // Each kind's record as its class writes it for a fresh object: loading it
  // in either stage and saving again gives the same text.
  RegisterGameKinds();
  size_t count = 0;
  const ObjType* kinds = AllObjTypes(count);
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(ObjTypeName(kinds[i]));
    // Only a parent for making the object. It is removed at once after the record has been copied
    // out, so it is not around when the stages load.
    Node* scratch = Node::Create("Scratch");
    auto made = EntitiesFactory::Create(kinds[i], scratch, "");
    ASSERT_TRUE(made) << made.error();
    const std::string record = (*made)->GetJson();
    Engine::DestroyImmediate(scratch);
    for (bool edit : {false, true}) {
      SCOPED_TRACE(edit ? "editing stage" : "play stage");
      auto save = [&](const std::string& json) {
        LevelLoad l = edit ? LevelStage::LoadAllObjToEditing(json) : LevelStage::Create(json);
        EXPECT_TRUE(l.ok()) << l.error;
        // A failed load gives empty text, which the ASSERT below stops on before anything tries to
        // parse it.
        std::string out = l.ok() ? l.stage->GetJson() : "";
        LevelStage::DestroyWorld(edit);
        engine().Frame();
        return out;
      };
      std::string once = save(Document(record));
      ASSERT_FALSE(once.empty());
      EXPECT_EQ(Json::parse(once)["root"].size(), 1u);
      EXPECT_EQ(Json::parse(once)["root"][0]["type"], ObjTypeName(kinds[i]));
      EXPECT_EQ(save(once), once);
    }
  }
}
