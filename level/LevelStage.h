// One loaded level: a root node holding every level object (under
// "GameObjParent"), the water emitter (under "WaterParent", play stages only),
// the level's hint script and the state of the attempt. At most one play
// stage and one editing stage exist, reachable process-wide through
// CurStageInst and CurEditStageInst (docs/level-objects.md).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "level/GameState.h"

namespace bt {

class LevelData;
class LevelStage;

/// A record's keys in the order its document wrote them, with each value's
/// text in that order too (parsed records sort their keys).
struct RecordKeyOrder {
  std::vector<std::string> keys;
  std::map<std::string, std::string> rawText;
};
class Node;
class Primitives;

/// The outcome of building or filling a stage: the stage (present even when
/// the load failed part-way, with the objects made before the failure) and
/// the failure's text, empty on success.
struct LevelLoad {
  LevelStage* stage = nullptr;
  std::string error;
  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

class LevelStage : public Component {
 public:
  /// The current play stage, or null (set on creation, cleared when it goes).
  static LevelStage* CurStageInst;
  /// The current editing stage, or null.
  static LevelStage* CurEditStageInst;

  /// Parent of every level object, at the root's local origin.
  Node* GameObjParent = nullptr;
  /// Parent of the water emitter and its particles; null for an editing stage.
  Node* WaterParent = nullptr;
  /// The level's hint script ("tutorialHint"); empty when it has none.
  std::string HintStr;
  /// Records read by LoadJson, pending or already turned into objects.
  std::vector<Json> JosnList;
  /// Every object of the stage in creation order (the order GetJson writes);
  /// entries destroyed since read as null and count as absent.
  std::vector<WeakRef<Primitives>> loadedObj;
  /// The breakable objects of loadedObj (those whose AsInteractObj() is non-null).
  std::vector<WeakRef<Primitives>> InteractObjs;
  /// Raised when a real level (one with levelData) fails.
  Event<> GameFailEvent;
  /// Raised when the stage succeeds, with or without levelData.
  Event<> SuccessEvent;

  // --- building ----------------------------------------------------------------
  /// A play stage for a level; the stage's levelData is set.
  static LevelLoad Create(LevelData& levelData);
  /// A play stage for a bare document (the editor's preview): no levelData.
  static LevelLoad Create(std::string_view json);
  /// Appends the document's records to JosnList and takes its hint. The empty
  /// text does nothing; a text that does not parse, or lacks "root", fails
  /// and appends nothing.
  Result<bool> LoadJson(std::string_view json);
  /// Turns the pending records into objects, in order; stops at the first
  /// record that fails, keeping the objects made before it.
  Result<bool> CreateAllObj(bool isEdit);
  /// One object from one record under GameObjParent (asleep first when isEdit).
  Result<Primitives*> CreateSingle(const Json& record, bool isEdit);

  // --- state ---------------------------------------------------------------------
  GameState gameState() const { return _gameState; }
  /// The only way the state changes: Starting -> Success or Fail, once, each
  /// with its notifications; writing Starting or the current state does nothing.
  void SetGameState(GameState state);
  /// The level being played; null for a preview or an editing stage.
  LevelData* curlevelData() const { return levelData; }
  bool IsEditStage() const;

  /// The level document of the live objects, in list order; "" when there are none.
  std::string GetJson();

  // --- editor -----------------------------------------------------------------------
  /// Destroys the play stage (false) or the editing stage (true).
  static void DestroyWorld(bool IsEditWorld);
  /// Builds or refills the editing stage; every object is asleep.
  static LevelLoad LoadAllObjToEditing(std::string_view json);
  /// Hides the editing stage and plays its level as a preview play stage.
  static LevelLoad ToPreview();
  void AddObjWithEditor(Primitives* obj);
  /// The objects of loadedObj still alive (what GetJson would write).
  size_t LiveObjectCount() const;
  /// Whether one more object of the kind keeps the stage within what a level
  /// may hold (format/LevelLimits.h: objects, ducks); the editor asks
  /// before adding one.
  bool HasRoomFor(std::string_view kindName) const;
  void RemoveObjWithEditor(Primitives* obj);

  void OnDestroy() override;

 private:
  Result<Primitives*> CreateSingle(const Json& record, bool isEdit, const RecordKeyOrder* keyOrder);
  void Register(Primitives* obj);

  GameState _gameState = GameState::Starting;
  LevelData* levelData = nullptr;
  /// Key order of each record of JosnList as its document wrote it.
  std::vector<RecordKeyOrder> josnKeyOrder_;
  /// Index in JosnList of the first record not yet turned into an object.
  size_t nextPending_ = 0;
  bool emitterAttached_ = false;
};

}  // namespace bt
