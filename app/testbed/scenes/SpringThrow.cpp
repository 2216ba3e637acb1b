// A spring held one unit down with a box resting on its plate: let go at
// the start, it throws the box high into the air.
#include "app/testbed/TestbedScene.h"

namespace bt::testbed {

TestbedScene SpringThrow() {
  return {
      .name = "spring-throw",
      .description = "a pressed spring throws the box on its plate up",
      .document =
          R"({"tutorialHint":"","root":[)"
          R"({"sx":3,"sy":1,"r":0,"px":0,"py":-12,"prefabType":"","type":"Spring","isTrrige":0,"mass":100,"compressDis":1},)"
          R"({"sx":1,"sy":1,"r":0,"px":0,"py":-9.3,"prefabType":"Box","type":"Primitives"},)"
          R"({"sx":30,"sy":0.6,"r":0,"px":0,"py":-12.8,"prefabType":"Wall","type":"Primitives"}]})",
      .frames = 60,
  };
}

}  // namespace bt::testbed
