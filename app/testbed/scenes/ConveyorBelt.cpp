// A belt running to the right with a box on its left end: the belt carries
// the box along and throws it off its right end against a wall; the water
// poured on the belt behind it goes the same way.
#include "app/testbed/TestbedScene.h"

namespace bt::testbed {

TestbedScene ConveyorBelt() {
  return {
      .name = "conveyor",
      .description = "a belt carries a box, then water, to the right and off its end",
      .document = R"({"tutorialHint":"","root":[)"
                  R"({"sx":14,"sy":0.5,"r":0,"px":-2,"py":-4,"prefabType":"","type":"Conveyor","power":1,"isright":0},)"
                  R"({"sx":1,"sy":1,"r":0,"px":-7.5,"py":-3.2,"prefabType":"Box","type":"Primitives"},)"
                  R"({"sx":0.6,"sy":12,"r":0,"px":8,"py":-6,"prefabType":"Wall","type":"Primitives"},)"
                  R"({"sx":30,"sy":0.6,"r":0,"px":0,"py":-12,"prefabType":"Wall","type":"Primitives"}]})",
      .input = "press world -6 9\nwait 30\nrelease\n",
      .frames = 240,
  };
}

}  // namespace bt::testbed
