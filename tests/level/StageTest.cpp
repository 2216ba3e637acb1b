/*
 * Covers the life of a stage: building it from document text, playing it to a win or a loss,
 * editing, previewing and destroying it. A play stage and an editing stage are reached through two
 * separate static pointers, and DestroyWorld's flag picks which one goes. A load always hands back
 * a stage here, even after an error, so success has to be read from ok(). Calls to the layers
 * above go through the shared seam registry, where SeamLog counts them. Destroyed nodes are gone
 * only after the next frame, which is why many tests run one before they look again.
 */
#include <gtest/gtest.h>

#include <variant>

#include "engine/core/Log.h"
#include "level/LevelCatalog.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "level/Seams.h"
#include "level/factory/EntitiesFactory.h"
#include "level/objects/Primitives.h"
#include "tests/level/LevelFixture.h"

using namespace bt;

namespace {

// A breakable kind as the mechanisms would write it.
class TestBreakable : public Primitives {
 public:
  InteractObj* AsInteractObj() override { return reinterpret_cast<InteractObj*>(this); }
};

// Every seam the stage calls, counted.
struct SeamLog {
  int emitter = 0, resetCount = 0, closeHint = 0, lockBar = 0, success = 0, restart = 0;
  std::vector<TrackValue> levelEnd;
  StartType restartType{};
  std::string restartLocation;

  // The functions capture this SeamLog, so it has to live as long as a stage may still call them.
  // Installing another one replaces these functions.
  void Install() {
    Seams& s = Seams::Get();
    // Counts only a node named WaterParent, so an emitter attached elsewhere would leave the count
    // at 0.
    s.water.attachEmitter.Set([this](Node& n) { emitter += n.name == "WaterParent"; });
    s.water.resetEmitterCount.Set([this] { ++resetCount; });
    s.hints.closeHintView.Set([this] { ++closeHint; });
    s.hud.lockHudTopBar.Set([this] { ++lockBar; });
    s.scene.gameSuccess.Set([this](LevelData&) { ++success; });
    s.scene.restartLevel.Set([this](LevelData&, StartType type, std::string_view loc) {
      ++restart;
      restartType = type;
      // Copied, because the view need not stay valid after the call.
      restartLocation = std::string(loc);
    });
    s.analytics.track.Set([this](std::string_view event, const std::vector<TrackValue>& values) {
      // Other events are ignored, and a second levelEnd would replace the values of the first.
      if (event == "levelEnd") levelEnd = values;
    });
  }
};

// Three different numbers, so that each can be recognised in the levelEnd values.
class Counts : public LevelCatalog {
 public:
  LevelData* GetLevelData(int32_t) override { return nullptr; }
  int LSPlayLevelCount(std::string_view) override { return 7; }
  int GetFirstPassPlayCount(std::string_view) override { return 2; }
  int GetFirstThreeStarCount(std::string_view) override { return 5; }
};

}  // namespace

class StageTest : public test::LevelTest {
 protected:
  std::string Plank(float px) { return Record("Primitives", 3, 0.5f, 0, px, 0); }
};

TEST_F(StageTest, AStageWithoutObjectsWritesTheEmptyText) {
  // Empty text is a valid document and gives a stage without objects.
  LevelStage* stage = Play("");
  EXPECT_EQ(stage->GetJson(), "");
  LevelStage* hinted = Play(Document("", "1:(0,0)"));
  EXPECT_EQ(hinted->HintStr, "1:(0,0)");
  EXPECT_EQ(hinted->GetJson(), "");  // a hint alone is no level
}

TEST_F(StageTest, BuildsTheNodeTreeAndWritesObjectsInCreationOrder) {
  SeamLog hooks;
  hooks.Install();
  // The hint is put into the document as it stands, so its quotes are already escaped for JSON
  // here.
  LevelStage* stage = Play(Document(Plank(1) + "," + Record("Duck", 1, 1, -90, 0, 4), "say \\\"hi\\\""));
  EXPECT_EQ(LevelStage::CurStageInst, stage);
  EXPECT_EQ(stage->node()->name, "LevelStage");
  EXPECT_EQ(stage->GameObjParent, stage->node()->Find("GameObjParent"));
  EXPECT_EQ(stage->WaterParent, stage->node()->Find("WaterParent"));
  EXPECT_EQ(hooks.emitter, 1);
  ASSERT_EQ(stage->loadedObj.size(), 2u);
  // Children follow the order of the records, so the second record is child 1.
  EXPECT_EQ(stage->GameObjParent->GetChild(1)->name, "Duck");
  EXPECT_EQ(stage->gameState(), GameState::Starting);
  EXPECT_EQ(stage->GetJson(),
            R"({"tutorialHint":"say \"hi\"","root":[{"sx":3,"sy":0.5,"r":0,"px":1,"py":0,"prefabType":"","type":"Primitives"},)"
            R"({"sx":1,"sy":1,"r":270,"px":0,"py":4,"prefabType":"","type":"Duck"}]})");

  // A destroyed object is no longer written.
  Engine::Destroy(stage->loadedObj[0]->node());
  engine().Frame();
  EXPECT_EQ(Json::parse(stage->GetJson())["root"].size(), 1u);
}

TEST_F(StageTest, ABadRecordStopsTheLoadThereAndTheCallerIsTold) {
  struct Case {
    const char* name;
    std::string bad;
    const char* error;
  };
  // The index counts from zero, so the second record is root[1]. The type is named in the message
  // once it is known, which it is not when the type key itself is absent.
  const Case cases[] = {
      {"unknown type", Record("Dragon", 1, 1, 0, 0, 0), "root[1]: unknown object type \"Dragon\""},
      {"missing key", R"({"sx":1,"sy":1,"r":0,"px":0,"type":"Primitives"})", "root[1]: \"Primitives\": record lacks \"py\""},
      {"no type", R"({"sx":1,"sy":1,"r":0,"px":0,"py":0})", "root[1]: record lacks \"type\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // The bad record stands between two good ones, to show both what is kept and where reading
    // stops.
    LevelLoad load = LevelStage::Create(Document(Plank(1) + "," + c.bad + "," + Plank(2)));
    ASSERT_NE(load.stage, nullptr);
    EXPECT_FALSE(load.ok());
    EXPECT_EQ(load.error, c.error);
    ASSERT_EQ(load.stage->loadedObj.size(), 1u);  // the first kept, the third never read
    EXPECT_EQ(load.stage->loadedObj[0]->OriginalPos().x, 1);
    EXPECT_TRUE(log.Contains(c.error));
    LevelStage::DestroyWorld(false);
    engine().Frame();
  }
}

TEST_F(StageTest, ADocumentThatDoesNotParseCreatesNothing) {
  // Broken JSON, an object without a root and an array in place of an object. All three give an
  // error together with a stage that has its GameObjParent but nothing in it.
  for (const char* text : {"{\"root\":[", "{\"tutorialHint\":\"\"}", "[1]"}) {
    SCOPED_TRACE(text);
    LevelLoad load = LevelStage::Create(text);
    EXPECT_FALSE(load.ok());
    EXPECT_TRUE(load.stage->JosnList.empty());
    EXPECT_EQ(load.stage->GameObjParent->ChildCount(), 0u);
  }
}

TEST_F(StageTest, GameStateChangesOnceAndRaisesEachEventOnce) {
  LevelData data("1003", 2);
  data.gameTime = 12.5f;
  Counts counts;
  // The registry holds a pointer to this local, so it has to outlive the stages made in the loop.
  Seams::Get().profile.catalog = &counts;

  struct Case {
    const char* name;
    bool withLevel;
    std::vector<GameState> writes;
    GameState final;
    int successEvents, failEvents, hudLocks, gameSuccess, restarts;
  };
  // The first Success or Fail is final and later writes change nothing. A real level's win locks
  // the top bar and calls gameSuccess, and its loss restarts the level. A preview has no level
  // data, so it calls none of these seams. Its win still raises SuccessEvent, while its loss
  // changes the state without raising GameFailEvent.
  const Case cases[] = {
      {"real level wins", true, {GameState::Starting, GameState::Success, GameState::Success}, GameState::Success, 1, 0, 1, 1, 0},
      {"real level fails", true, {GameState::Fail, GameState::Fail}, GameState::Fail, 0, 1, 0, 0, 1},
      {"no fail after a win", true, {GameState::Success, GameState::Fail}, GameState::Success, 1, 0, 1, 1, 0},
      {"no win after a fail", true, {GameState::Fail, GameState::Success}, GameState::Fail, 0, 1, 0, 0, 1},
      {"preview wins", false, {GameState::Success}, GameState::Success, 1, 0, 0, 0, 0},
      {"preview fails", false, {GameState::Fail}, GameState::Fail, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeamLog hooks;
    hooks.Install();
    // Built from level data the stage knows its level; built from text alone curlevelData is null,
    // which is how a preview is told apart.
    LevelStage* stage = c.withLevel ? LevelStage::Create(data).stage : LevelStage::Create("").stage;
    EXPECT_EQ(stage->curlevelData(), c.withLevel ? &data : nullptr);
    int successes = 0, fails = 0;
    stage->SuccessEvent.Add([&] { ++successes; });
    stage->GameFailEvent.Add([&] { ++fails; });
    for (GameState s : c.writes) stage->SetGameState(s);
    EXPECT_EQ(stage->gameState(), c.final);
    EXPECT_EQ(successes, c.successEvents);
    EXPECT_EQ(fails, c.failEvents);
    EXPECT_EQ(hooks.lockBar, c.hudLocks);
    EXPECT_EQ(hooks.success, c.gameSuccess);
    EXPECT_EQ(hooks.restart, c.restarts);
    if (c.restarts) {
      EXPECT_EQ(hooks.restartType, StartType::LevelAutoRestart);
      EXPECT_EQ(hooks.restartLocation, "LevelEnd");
      // The order is part of what is checked: 12.5 is the game time set above, 7 the catalog's
      // play count, and "2;5" joins its first pass and first three star counts.
      const std::vector<TrackValue> expected{12.5f, 0, 7, 0, std::string("2;5")};
      EXPECT_EQ(hooks.levelEnd, expected);
    } else {
      EXPECT_TRUE(hooks.levelEnd.empty());
    }
    // Has to happen inside the loop, because destroying the stage still calls into the hooks of
    // this case.
    LevelStage::DestroyWorld(false);
    engine().Frame();
  }
}

TEST_F(StageTest, DestroyWorldTakesTheStageAndEverythingInIt) {
  SeamLog hooks;
  hooks.Install();
  LevelStage* stage = Play(Document(Plank(0)));
  // A weak reference, so the test can see the object go without keeping it alive or touching freed
  // memory.
  WeakRef<Primitives> obj(stage->loadedObj[0].Get());
  LevelStage::DestroyWorld(false);
  // The static pointer is cleared at once, before the frame that removes the nodes.
  EXPECT_EQ(LevelStage::CurStageInst, nullptr);
  engine().Frame();
  EXPECT_FALSE(obj);
  EXPECT_EQ(engine().Find("LevelStage"), nullptr);
  LevelStage::DestroyWorld(false);  // with no stage: only the emitter count and the hint window
  // One call from each DestroyWorld, and none from building the stage.
  EXPECT_EQ(hooks.resetCount, 2);
  EXPECT_EQ(hooks.closeHint, 2);
}

TEST_F(StageTest, EditingStageSleepsItsObjectsAndPreviewsWithoutTouchingThem) {
  SeamLog hooks;
  hooks.Install();
  // Written the way a stage saves it, so the text can be compared unchanged at the end. The box
  // starts at height 5, which leaves it room to fall.
  const std::string doc = Document(Record("Primitives", 1, 1, 0, 0, 5, "Box") + "," + Plank(0));
  LevelLoad edit = LevelStage::LoadAllObjToEditing(doc);
  ASSERT_TRUE(edit.ok()) << edit.error;
  LevelStage* editing = LevelStage::CurEditStageInst;
  ASSERT_EQ(editing, edit.stage);
  EXPECT_EQ(editing->node()->name, "EditLevelWorld");
  // An editing stage has no water, so no emitter is attached either.
  EXPECT_EQ(editing->WaterParent, nullptr);
  EXPECT_EQ(hooks.emitter, 0);
  ASSERT_EQ(editing->loadedObj.size(), 2u);
  Primitives* box = editing->loadedObj[0].Get();
  EXPECT_TRUE(box->isSleep);

  LevelLoad preview = LevelStage::ToPreview();
  ASSERT_TRUE(preview.ok()) << preview.error;
  // The editing stage is only switched off during the preview, which plays with objects of its
  // own.
  EXPECT_FALSE(editing->node()->ActiveSelf());
  EXPECT_EQ(LevelStage::CurStageInst, preview.stage);
  EXPECT_EQ(preview.stage->curlevelData(), nullptr);
  Primitives* falling = preview.stage->loadedObj[0].Get();
  EXPECT_FALSE(falling->isSleep);
  engine().RunFrames(30);
  EXPECT_LT(falling->node()->LocalPosition().y, 5);  // the preview's box falls
  EXPECT_EQ(box->node()->LocalPosition().y, 5);      // the edited one stays put

  // With an editing stage still there, empty text means going back to it, not loading an empty
  // level. The preview is dropped, and the hidden stage is shown again with both of its objects.
  LevelLoad back = LevelStage::LoadAllObjToEditing("");
  EXPECT_TRUE(back.ok());
  EXPECT_EQ(LevelStage::CurStageInst, nullptr);
  EXPECT_TRUE(editing->node()->ActiveSelf());
  EXPECT_EQ(editing->loadedObj.size(), 2u);
  EXPECT_EQ(editing->GetJson(), doc);
}

TEST_F(StageTest, EditorAddsAndRemovesObjectsAndBreakablesAreListedTwice) {
  // Registered before the load, because the factory has to know which class to make for this type.
  EntitiesFactory::RegisterKind<TestBreakable>(ObjType::InteractObj);
  LevelStage* stage = LevelStage::LoadAllObjToEditing(Document(Plank(0) + "," + Record("InteractObj", 1, 1, 0, 2, 2))).stage;
  ASSERT_EQ(stage->loadedObj.size(), 2u);
  ASSERT_EQ(stage->InteractObjs.size(), 1u);
  // The breakable stands in both lists as the same object, not as a copy.
  EXPECT_EQ(stage->InteractObjs[0].Get(), stage->loadedObj[1].Get());

  auto extra = EntitiesFactory::Create(ObjType::InteractObj, stage->GameObjParent, "");
  ASSERT_TRUE(extra);
  stage->AddObjWithEditor(*extra);
  stage->AddObjWithEditor(*extra);  // once only
  EXPECT_EQ(stage->loadedObj.size(), 3u);
  EXPECT_EQ(stage->InteractObjs.size(), 2u);
  // Takes out the breakable that came with the document. It has to leave both lists, 3 to 2 and 2
  // to 1, so that the one left in the second list is the object added by hand.
  stage->RemoveObjWithEditor(stage->loadedObj[1].Get());
  EXPECT_EQ(stage->loadedObj.size(), 2u);
  EXPECT_EQ(stage->InteractObjs.size(), 1u);
  EXPECT_EQ(stage->InteractObjs[0].Get(), *extra);
  // True picks the editing stage; the play stage has its own pointer.
  LevelStage::DestroyWorld(true);
  EXPECT_EQ(LevelStage::CurEditStageInst, nullptr);
}

TEST_F(StageTest, KindsWithoutTheirClassRoundTripTheirRecordsUnchanged) {
  // Own keys in the order the document had them, "type" as given, a portal's
  // record without the placement keys kept as it is.
  const std::string records =
      R"({"sx":4,"sy":0.5,"r":0,"px":0,"py":-3,"prefabType":"","type":"Conveyor","power":2,"isright":0},)"
      R"({"r1":0,"px1":-2,"py1":1,"r2":90,"px2":2,"py2":1,"prefabType":"","type":"Portal"},)"
      R"({"sx":1,"sy":1,"r":0,"px":1,"py":1,"prefabType":"","type":"TriggerObj","Other":{"sx":0.5,"sy":3,"r":0,"px":3,"py":0,"prefabType":"","type":"Primitives"}},)"
      R"({"sx":1,"sy":1,"r":0,"px":0,"py":0,"prefabType":"Double","type":"Spring","isTrrige":1,"mass":100,"compressDis":1.5})";
  LevelStage* stage = Play(Document(records, "2:(1,1)"));
  // Comparing whole texts also checks the hint, the key order and the order of the records.
  EXPECT_EQ(stage->GetJson(), Document(records, "2:(1,1)"));
}
