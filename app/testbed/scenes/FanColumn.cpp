// A fan on the floor blowing straight up, with water poured into its
// column: the drops are held up and thrown about instead of reaching the
// floor.
#include "app/testbed/TestbedScene.h"

namespace bt::testbed {

TestbedScene FanColumn() {
  return {
      .name = "fan-column",
      .description = "a fan blowing up lifts the water poured into its column",
      .document =
          R"({"tutorialHint":"","root":[)"
          R"({"sx":1,"sy":1,"r":0,"px":0,"py":-11.4,"prefabType":"","type":"Fan","height":16,"width":3,"MaxForce":25,"MinForce":5},)"
          R"({"sx":30,"sy":0.6,"r":0,"px":0,"py":-12,"prefabType":"Wall","type":"Primitives"}]})",
      .input = "press world 0 9\nwait 240\nrelease\n",
      .frames = 180,
  };
}

}  // namespace bt::testbed
