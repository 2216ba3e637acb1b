// A pool of standing water in a basin: a box dropped into it splashes,
// bobs and floats at the surface; water poured into it joins the pool.
#include "app/testbed/TestbedScene.h"

namespace bt::testbed {

TestbedScene Pool() {
  return {
      .name = "pool",
      .description = "a box dropped into the pool (Water2D) floats at its surface",
      .document = R"({"tutorialHint":"","root":[)"
                  R"({"sx":20,"sy":6,"r":0,"px":0,"py":-9,"prefabType":"","type":"Water2D"},)"
                  R"({"sx":1,"sy":1,"r":0,"px":-3,"py":-5,"prefabType":"Box","type":"Primitives"},)"
                  R"({"sx":21,"sy":0.6,"r":0,"px":0,"py":-12.3,"prefabType":"Wall","type":"Primitives"},)"
                  R"({"sx":0.6,"sy":8,"r":0,"px":-10.3,"py":-8.6,"prefabType":"Wall","type":"Primitives"},)"
                  R"({"sx":0.6,"sy":8,"r":0,"px":10.3,"py":-8.6,"prefabType":"Wall","type":"Primitives"}]})",
      .input = "wait 120\npress world 4 9\nwait 60\nrelease\n",
      .frames = 240,
  };
}

}  // namespace bt::testbed
