// The whole toolkit on one screen: the drawing layer's test scene with a
// strip of interface controls over it (a panel, a button with Chinese and
// Latin text, a toggle that is on, a slider half way): the testbed's scene
// "showcase" (`brimtide --showcase`, app/testbed/); a test checks its pixels.
#pragma once

#include <vector>

#include "engine/render/RenderShowcase.h"

namespace bt {

/// A colour that must show at a screen pixel (bottom-up).
struct ScreenProbe {
  std::string what;
  int x, y;
  Color expected;
  int tolerance;
};

struct GameShowcase {
  RenderShowcase world;
  /// Probes of the interface strip, in screen pixels (valid for the screen size at build time).
  std::vector<ScreenProbe> ui;
  /// The strip's rectangle in screen pixels; world probes inside it are dropped.
  Rect strip;
};

/// Builds the scene (register the render and UI components first).
GameShowcase BuildGameShowcase();

}  // namespace bt
