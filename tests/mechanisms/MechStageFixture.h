// A headless engine with physics, drawing, level and mechanism types
// registered, for playing small stages of mechanisms: build a stage from a
// document, pour stand-in water, drop a stand-in duck, run frames.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "level/LevelStage.h"
#include "level/objects/Primitives.h"
#include "tests/support/LevelText.h"
#include "tests/support/TestEngine.h"

namespace bt::test {

class MechStageTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// A play stage of the document, which must load.
  LevelStage* Play(const std::string& json);
  /// An editing stage of the document (every object asleep).
  LevelStage* Edit(const std::string& json);
  /// The stage's i-th object as T (null when it is not one).
  template <class T>
  static T* Obj(LevelStage* stage, size_t i) {
    return stage && i < stage->loadedObj.size() ? dynamic_cast<T*>(stage->loadedObj[i].Get()) : nullptr;
  }
  /// Loads `record` alone, writes it back: the text GetJson gives.
  std::string RoundTrip(const std::string& record);

  /// A stand-in water drop: dynamic circle r 0.12 tagged "DynamicParticle" on layer "Box".
  Node* Drop(Vec2 at);
  /// columns x rows drops in a tidy block whose lower-left drop is at `at`.
  std::vector<Node*> Pour(Vec2 at, int columns, int rows);
  /// The duck template, placed at `at` (a dynamic body tagged "Player").
  Node* Duck(Vec2 at);
  /// A static floor of the given size, centred at `at`.
  Node* Floor(Vec2 at, Vec2 size);
  void RunSeconds(float seconds);
};

}  // namespace bt::test
