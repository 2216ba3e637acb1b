// A box hangs on a rope from a pin; two seconds in, the pin is tapped and
// breaks, the rope goes with it and the box drops to the floor.
#include "app/testbed/TestbedScene.h"

namespace bt::testbed {

TestbedScene RopeWithPin() {
  return {
      .name = "rope-pin",
      .description = "a box hangs on a rope from a pin until the pin is tapped",
      .document = R"({"tutorialHint":"","root":[)"
                  R"({"sx":1,"sy":1,"r":0,"px":0,"py":6,"prefabType":"Fixed","type":"InteractObj","mass":1},)"
                  R"({"sx":1,"sy":1,"r":0,"px":0,"py":3,"prefabType":"","type":"Rope","isPole":0,"vec":"0|3|0|-1"},)"
                  R"({"sx":1,"sy":1,"r":0,"px":0,"py":1.5,"prefabType":"Box","type":"Primitives"},)"
                  R"({"sx":30,"sy":0.6,"r":0,"px":0,"py":-12,"prefabType":"Wall","type":"Primitives"}]})",
      .input = "wait 120\ntap world 0 6\n",
      .frames = 240,
  };
}

}  // namespace bt::testbed
