#include "app/testbed/Testbed.h"

// Every scene of the testbed, in the order the listing shows them. Each one
// is a file in scenes/ defining `TestbedScene <Name>()`; adding a scene is
// its file and its line here (docs/testbed.md).
#define BRIMTIDE_TESTBED_SCENES(SCENE) \
  SCENE(SeeSawUnderWater)              \
  SCENE(SpringThrow)                   \
  SCENE(PortalPair)                    \
  SCENE(RopeWithPin)                   \
  SCENE(FanColumn)                     \
  SCENE(ConveyorBelt)                  \
  SCENE(SawAndBalloon)                 \
  SCENE(MovingCube)                    \
  SCENE(Pool)                          \
  SCENE(DrawingShowcase)

namespace bt::testbed {

#define BRIMTIDE_DECLARE_SCENE(Name) TestbedScene Name();
BRIMTIDE_TESTBED_SCENES(BRIMTIDE_DECLARE_SCENE)
#undef BRIMTIDE_DECLARE_SCENE

const std::vector<TestbedScene>& Scenes() {
#define BRIMTIDE_LIST_SCENE(Name) Name(),
  static const std::vector<TestbedScene> scenes = {BRIMTIDE_TESTBED_SCENES(BRIMTIDE_LIST_SCENE)};
#undef BRIMTIDE_LIST_SCENE
  return scenes;
}

}  // namespace bt::testbed
