// A see-saw pinned at its middle with a glass standing on each end, in
// balance: the water poured into the left glass weighs that end down until
// the plank lies on its stop.
#include "app/testbed/TestbedScene.h"

namespace bt::testbed {

TestbedScene SeeSawUnderWater() {
  return {
      .name = "seesaw-water",
      .description = "a see-saw with a glass on each end: water poured into one glass tips it",
      .document = R"({"tutorialHint":"","root":[)"
                  R"({"sx":12,"sy":0.3,"r":0,"px":0,"py":-2,"prefabType":"","type":"Teeterboard","achor":1},)"
                  R"({"sx":0.7,"sy":0.7,"r":0,"px":-4.5,"py":-1.2,"prefabType":"","type":"Container"},)"
                  R"({"sx":0.7,"sy":0.7,"r":0,"px":4.5,"py":-1.2,"prefabType":"","type":"Container"},)"
                  R"({"sx":30,"sy":0.6,"r":0,"px":0,"py":-12,"prefabType":"Wall","type":"Primitives"}]})",
      .input = "press world -4.5 9\nwait 120\nrelease\n",
      .frames = 150,
  };
}

}  // namespace bt::testbed
