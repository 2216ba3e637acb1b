/*
 * Turns level JSON into a tree of live objects and back, and settles the outcome of an attempt.
 * Text goes through LoadJson into a pending list, CreateAllObj builds that list in order, and
 * GetJson writes the surviving objects out again. Play and editing stages share this path but have
 * separate static pointers; only a play stage gets a water parent. Outcomes leave through
 * SetGameState, which calls the seams for real levels and raises events for listeners.
 */
#include "level/LevelStage.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "format/LevelDocument.h"
#include "format/LevelLimits.h"
#include "format/RecordReader.h"
#include "level/LevelCatalog.h"
#include "level/LevelData.h"
#include "level/Seams.h"
#include "level/StageBackdrop.h"
#include "level/factory/EntitiesFactory.h"
#include "level/objects/Primitives.h"
#include "level/objects/StandInObj.h"

namespace bt {

namespace {

// The key order of each record as the text holds it; the parsed records lose
// it, and a kind without its class writes its keys back in this order.
std::vector<RecordKeyOrder> RecordKeyOrders(std::string_view text) {
  // Parses the text a second time with an order-keeping JSON type. Bad text yields a discarded
  // value, which is not an object, so the list comes back empty.
  std::vector<RecordKeyOrder> orders;
  auto doc = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_array()) return orders;
  for (const auto& record : doc["root"]) {
    // Added even for a record that is not an object, so entry i still belongs to root[i].
    auto& keys = orders.emplace_back();
    if (record.is_object())
      for (auto it = record.begin(); it != record.end(); ++it) {
        keys.keys.push_back(it.key());
        keys.rawText[it.key()] = it.value().dump();
      }
  }
  return orders;
}

// The profile's play counts of a level, zero while no profile is registered.
struct LevelCatalogCounts {
  int play = 0, firstPass = 0, firstThreeStar = 0;
  static LevelCatalogCounts Of(std::string_view key) {
    LevelCatalogCounts c;
    if (LevelCatalog* catalog = Seams::Get().profile.catalog) {
      c.play = catalog->LSPlayLevelCount(key);
      c.firstPass = catalog->GetFirstPassPlayCount(key);
      c.firstThreeStar = catalog->GetFirstThreeStarCount(key);
    }
    return c;
  }
};

}  // namespace

LevelStage* LevelStage::CurStageInst = nullptr;
LevelStage* LevelStage::CurEditStageInst = nullptr;

bool LevelStage::IsEditStage() const { return CurEditStageInst == this; }

LevelLoad LevelStage::Create(LevelData& data) {
  LevelLoad load = Create(std::string_view(data.LevelJson));
  // Set only after the objects are built, so curlevelData() is still null while records are being
  // read. The stage exists even when the load failed, so no check is needed first.
  load.stage->levelData = &data;
  StageBackdrop::Attach(*load.stage->node(), data);
  return load;
}

LevelLoad LevelStage::Create(std::string_view json) {
  Node* root = Node::Create("LevelStage");
  Node* objects = Node::Create("GameObjParent", root);
  Node* water = Node::Create("WaterParent", root);
  auto* stage = root->AddComponent<LevelStage>();
  // Objects made below look the stage up during their creation set-up.
  CurStageInst = stage;
  stage->GameObjParent = objects;
  stage->WaterParent = water;

  LevelLoad load{stage, ""};
  if (json.empty()) return load;
  auto loaded = stage->LoadJson(json);
  if (loaded) loaded = stage->CreateAllObj(false);
  // A failed load still hands back the stage with the objects built so far; the caller tells by
  // the error text.
  if (!loaded) load.error = loaded.error();
  return load;
}

Result<bool> LevelStage::LoadJson(std::string_view json) {
  if (json.empty()) return true;
  auto doc = LevelDocument::Read(json);
  if (!doc) {
    Log::Error("<color=red>level document not loaded: " + doc.error() + "</color>");
    return Result<bool>::Fail(doc.error());
  }
  // A document without a hint leaves the earlier one in place, which matters when an editing stage
  // is refilled.
  if (doc->tutorialHint) HintStr = *doc->tutorialHint;
  auto orders = RecordKeyOrders(json);
  // Makes both lists equally long, so orders[i] below is valid even if the second parse gave
  // nothing; the added entries are empty.
  orders.resize(doc->root.size());
  for (size_t i = 0; i < doc->root.size(); ++i) {
    // The two lists must grow together, because nextPending_ indexes both.
    JosnList.push_back(std::move(doc->root[i]));
    josnKeyOrder_.push_back(std::move(orders[i]));
  }
  return true;
}

Result<bool> LevelStage::CreateAllObj(bool isEdit) {
  // The flag keeps a second call on the same stage from attaching another emitter. It runs before
  // the loop so the emitter is there when the first object is made.
  if (!isEdit && WaterParent && !emitterAttached_) {
    emitterAttached_ = true;
    Seams::Get().water.attachEmitter(*WaterParent);
  }
  while (nextPending_ < JosnList.size()) {
    // Advanced before the record is built, so a later call carries on with newly appended records
    // and builds none twice.
    size_t index = nextPending_++;
    auto made = CreateSingle(JosnList[index], isEdit, &josnKeyOrder_[index]);
    if (!made) {
      // The records after a bad one are not read: the level is not what its
      // author made, and the caller is told so.
      nextPending_ = JosnList.size();
      std::string error = "root[" + std::to_string(index) + "]: " + made.error();
      Log::Error("<color=red>level load stopped at " + error + "</color>");
      return Result<bool>::Fail(error);
    }
  }
  return true;
}

Result<Primitives*> LevelStage::CreateSingle(const Json& record, bool isEdit) {
  return CreateSingle(record, isEdit, nullptr);
}

Result<Primitives*> LevelStage::CreateSingle(const Json& record, bool isEdit,
                                             const RecordKeyOrder* keyOrder) {
  using R = Result<Primitives*>;
  if (!record.is_object()) return R::Fail("record is not a JSON object: " + record.dump());
  auto type = ReadRecordString(record, "type");
  if (!type) return R::Fail(type.error());
  auto variant = ReadOptionalRecordString(record, "prefabType");
  if (!variant) return R::Fail(variant.error());

  // Remembered so a failed record can be undone. With 4 children before and 2 made by the record,
  // the cleanup destroys index 5, then 4; going backwards keeps the remaining indexes valid.
  const size_t childrenBefore = GameObjParent->ChildCount();
  auto made = EntitiesFactory::Create(*type, GameObjParent, *variant);
  if (!made) return made;
  Primitives* obj = *made;
  // Only records that came from a document carry a key order; the public overload passes null.
  if (auto* standIn = dynamic_cast<StandInObj*>(obj); standIn && keyOrder) {
    standIn->keyOrder = keyOrder->keys;
    standIn->rawText = keyOrder->rawText;
  }

  if (isEdit) obj->Sleep();
  auto applied = obj->Deserialization(record);
  if (!applied) {
    // Everything the record made goes, a portal's second gate and a
    // trigger's companion included.
    for (size_t i = GameObjParent->ChildCount(); i-- > childrenBefore;) Engine::Destroy(GameObjParent->GetChild(i));
    return R::Fail("\"" + *type + "\": " + applied.error());
  }
  // Reached only after the record was applied, so a failed object never enters the lists.
  Register(obj);
  return obj;
}

void LevelStage::Register(Primitives* obj) {
  loadedObj.emplace_back(obj);
  if (obj->AsInteractObj()) InteractObjs.emplace_back(obj);
}

void LevelStage::SetGameState(GameState state) {
  // One change per attempt: a late writer (a duck that reaches the tub after
  // failing, one that falls out after winning) cannot undo the outcome.
  if (state == GameState::Starting || _gameState != GameState::Starting) return;
  Seams& seams = Seams::Get();
  // Written before any call below, so a listener that sets the state again is stopped by the check
  // above.
  _gameState = state;
  if (state == GameState::Fail) {
    // A stage without levelData keeps the Fail state but reports nothing, restarts nothing and
    // raises no event.
    if (!levelData) return;
    LevelCatalogCounts counts = LevelCatalogCounts::Of(levelData->key);
    // The last value joins two counts: a first pass after 3 plays and three stars after 5 give
    // "3;5".
    seams.analytics.track("levelEnd", {levelData->gameTime, 0, counts.play, 0,
                                       std::to_string(counts.firstPass) + ";" + std::to_string(counts.firstThreeStar)});
    seams.scene.restartLevel(*levelData, StartType::LevelAutoRestart, "LevelEnd");
    GameFailEvent.Invoke();
    return;
  }
  // Only a real level locks the HUD and goes to the scene controller; a preview just raises the
  // event.
  if (levelData) {
    seams.hud.lockHudTopBar();
    seams.scene.gameSuccess(*levelData);
  }
  SuccessEvent.Invoke();
}

std::string LevelStage::GetJson() {
  std::vector<std::string> records;
  for (const WeakRef<Primitives>& ref : loadedObj) {
    Primitives* obj = ref.Get();
    // An object can still be reachable while its destruction is pending, so a non-null reference
    // alone does not mean it belongs in the document.
    if (!obj || obj->IsDestroyPending() || obj->node()->IsDestroyPending()) continue;
    records.push_back(obj->GetJson());
  }
  return LevelDocument::Write(records, HintStr);
}

void LevelStage::DestroyWorld(bool IsEditWorld) {
  if (IsEditWorld) {
    if (CurEditStageInst) Engine::Destroy(CurEditStageInst->node());
    CurEditStageInst = nullptr;
    return;
  }
  if (CurStageInst) Engine::Destroy(CurStageInst->node());
  // Cleared here as well as in OnDestroy, so no caller finds the old stage through the pointer in
  // the meantime.
  CurStageInst = nullptr;
  Seams& seams = Seams::Get();
  seams.water.resetEmitterCount();
  seams.hints.closeHintView();
}

LevelLoad LevelStage::LoadAllObjToEditing(std::string_view json) {
  // The play stage goes first; the editing stage is kept and reused if there is one. Its lists are
  // appended to, so after 10 built records the new document starts at index 10.
  DestroyWorld(false);
  if (!CurEditStageInst) {
    Node* root = Node::Create("EditLevelWorld");
    Node* objects = Node::Create("GameObjParent", root);
    CurEditStageInst = root->AddComponent<LevelStage>();
    CurEditStageInst->GameObjParent = objects;
  }
  LevelStage* stage = CurEditStageInst;
  // Shown in both cases: objects made under a hidden root would not be set up
  // until it is shown again, and would miss their record.
  stage->node()->SetActive(true);
  LevelLoad load{stage, ""};
  if (json.empty()) return load;
  auto loaded = stage->LoadJson(json);
  if (loaded) loaded = stage->CreateAllObj(true);
  if (!loaded) load.error = loaded.error();
  return load;
}

LevelLoad LevelStage::ToPreview() {
  if (!CurEditStageInst) return LevelLoad{nullptr, "no editing stage to preview"};
  // The text is taken from the live objects, edits included, and the preview is built from it as a
  // separate stage. The editing stage is only hidden, so it survives the preview.
  std::string json = CurEditStageInst->GetJson();
  CurEditStageInst->node()->SetActive(false);
  return Create(std::string_view(json));
}

void LevelStage::AddObjWithEditor(Primitives* obj) {
  if (!obj) return;
  // Adding an object twice would make GetJson write it twice and count it double against the
  // limits.
  if (std::any_of(loadedObj.begin(), loadedObj.end(), [obj](const WeakRef<Primitives>& r) { return r.Get() == obj; }))
    return;
  Register(obj);
}

size_t LevelStage::LiveObjectCount() const {
  size_t n = 0;
  for (const WeakRef<Primitives>& ref : loadedObj) {
    Primitives* obj = ref.Get();
    n += obj && !obj->IsDestroyPending() && !obj->node()->IsDestroyPending();
  }
  return n;
}

bool LevelStage::HasRoomFor(std::string_view kindName) const {
  // The object limit covers every kind, ducks too; the second limit below is counted for ducks
  // alone.
  if (LiveObjectCount() >= limits::kMaxObjects) return false;
  if (kindName != "Duck") return true;
  size_t ducks = 0;
  for (const WeakRef<Primitives>& ref : loadedObj) {
    Primitives* obj = ref.Get();
    ducks += obj && !obj->node()->IsDestroyPending() && obj->KindName() == "Duck";
  }
  return ducks < limits::kMaxDucks;
}

void LevelStage::RemoveObjWithEditor(Primitives* obj) {
  if (!obj) return;
  // Only forgets the object in both lists; destroying its node is left to the caller.
  std::erase_if(loadedObj, [obj](const WeakRef<Primitives>& r) { return r.Get() == obj; });
  std::erase_if(InteractObjs, [obj](const WeakRef<Primitives>& r) { return r.Get() == obj; });
}

void LevelStage::OnDestroy() {
  // Compared with this so that an old stage going away late does not clear the pointer of a newer
  // one.
  if (CurStageInst == this) CurStageInst = nullptr;
  if (CurEditStageInst == this) CurEditStageInst = nullptr;
}

}  // namespace bt
