// Two gates of one portal: the first lies face up on the left, the second
// hangs face down on the right. A ball dropped into the first and the water
// poured after it leave through the second.
#include "app/testbed/TestbedScene.h"

namespace bt::testbed {

TestbedScene PortalPair() {
  return {
      .name = "portal-pair",
      .description = "a ball and water dropped into one gate come out of the other",
      .document = R"({"tutorialHint":"","root":[)"
                  R"({"r1":0,"px1":-8,"py1":-8,"r2":180,"px2":8,"py2":2,"prefabType":"","type":"Portal"},)"
                  R"({"sx":1,"sy":1,"r":0,"px":-8,"py":-4,"prefabType":"Ball","type":"Primitives"},)"
                  R"({"sx":12,"sy":0.6,"r":0,"px":8,"py":-12,"prefabType":"Wall","type":"Primitives"}]})",
      .input = "wait 60\npress world -8 9\nwait 120\nrelease\n",
      .frames = 240,
  };
}

}  // namespace bt::testbed
