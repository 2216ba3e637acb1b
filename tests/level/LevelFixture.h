// A headless engine with the physics, drawing and level types registered and
// no seams or profile left over from another test (ResetGameGlobals).
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "level/LevelStage.h"
#include "tests/support/LevelText.h"
#include "tests/support/TestEngine.h"

namespace bt::test {

class LevelTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// A play stage of the document that must load.
  LevelStage* Play(const std::string& json);
};

}  // namespace bt::test
