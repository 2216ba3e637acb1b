// A plank on a path between two points, a box riding on it: from between
// them it travels to the first, turns there and goes to the second, then back,
// over and over.
#include "app/testbed/TestbedScene.h"

namespace bt::testbed {

TestbedScene MovingCube() {
  return {
      .name = "move-cube",
      .description = "a plank moves back and forth between its two points, carrying a box",
      .document =
          R"({"tutorialHint":"","root":[)"
          R"({"sx":3,"sy":0.4,"r":0,"px":-2,"py":-4,"prefabType":"Plank","type":"MoveCube","speed":2,"vec":"-4|-4|4|-4|"},)"
          R"({"sx":1,"sy":1,"r":0,"px":-2,"py":-3.2,"prefabType":"Box","type":"Primitives"},)"
          R"({"sx":30,"sy":0.6,"r":0,"px":0,"py":-12,"prefabType":"Wall","type":"Primitives"}]})",
      .frames = 330,
  };
}

}  // namespace bt::testbed
