// A balloon rises under a saw turned blades down: it pops on the blades.
#include "app/testbed/TestbedScene.h"

namespace bt::testbed {

TestbedScene SawAndBalloon() {
  return {
      .name = "saw-balloon",
      .description = "a rising balloon pops on the saw above it",
      .document = R"({"tutorialHint":"","root":[)"
                  R"({"sx":1,"sy":1,"r":180,"px":0,"py":4,"prefabType":"","type":"Serration","width":3,"bind":0},)"
                  R"({"sx":1.5,"sy":1.5,"r":0,"px":0,"py":-6,"prefabType":"","type":"Balloon","mass":0.5},)"
                  R"({"sx":30,"sy":0.6,"r":0,"px":0,"py":-12,"prefabType":"Wall","type":"Primitives"}]})",
      .frames = 240,
  };
}

}  // namespace bt::testbed
