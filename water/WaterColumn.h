// One point of a pool's surface: a damped spring that pulls the upper-edge
// vertex it drives back to its rest height.
#pragma once

namespace bt {

class Water2D;

struct WaterColumn {
  /// Rest height, local units.
  float TargetHeight = 0;
  /// Current height, local units.
  float Height = 0;
  /// Change of Height per frame, local units.
  float Speed = 0;
  /// Height after the last frame's spring step, local units.
  float lastHeight = 0;
  /// The owning pool.
  Water2D* water = nullptr;
  /// Position along the surface, from the left.
  int index = 0;
};

}  // namespace bt
