// A headless engine with the physics, drawing and level types registered and
// no seams or profile left over from another test (ResetGameGlobals).
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "level/LevelStage.h"
#include "tests/support/TestEngine.h"

namespace bt::test {

class LevelTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// A record with the common keys (and more after "type" when given).
  static std::string Record(const std::string& type, float sx, float sy, float r, float px, float py,
                            const std::string& variant = "", const std::string& own = "");
  /// {"tutorialHint":"","root":[records...]}
  static std::string Document(const std::string& records, const std::string& hint = "");
  /// A play stage of the document that must load.
  LevelStage* Play(const std::string& json);
};

}  // namespace bt::test
