// The drawing layer's test scene with a strip of interface controls over it
// (app/game/Showcase.h): what `brimtide --showcase` shows.
#include "app/game/Showcase.h"
#include "app/testbed/TestbedScene.h"

namespace bt::testbed {

TestbedScene DrawingShowcase() {
  return {
      .name = "showcase",
      .description = "one of everything the drawing layer and the interface offer (--showcase)",
      .frames = 1,
      .build = [] { BuildGameShowcase(); },
  };
}

}  // namespace bt::testbed
