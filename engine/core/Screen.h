// Size of the drawable area in pixels, as the game code reads it. The window
// sets it; a headless engine uses the size it was configured with.
#pragma once

namespace bt {

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
  /// Target frames per second (the start-up sets 60).
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace bt
