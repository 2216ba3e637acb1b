// Scaled and unscaled time of the running engine. Read anywhere through the
// static accessors; the engine advances it once per frame.
#pragma once

#include <cstdint>

namespace bt {

class Time {
 public:
  /// Game time since start, in seconds (stands still while timeScale is 0).
  static float time();
  /// Real time since start, in seconds, unaffected by timeScale.
  static float unscaledTime();
  /// Same as unscaledTime: the clock the real-time waits test against.
  static float realtimeSinceStartup();
  /// Game seconds of the current frame (or of the current physics step inside FixedUpdate).
  static float deltaTime();
  static float unscaledDeltaTime();
  /// Length of one physics step in game seconds (0.02).
  static float fixedDeltaTime();
  static float timeScale();
  /// 0 freezes game time and physics; 1 is normal speed.
  static void setTimeScale(float scale);
  static int64_t frameCount();

  struct State {
    double time = 0, unscaledTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    int64_t frameCount = 0;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
  };
  /// The state of the running engine (for the engine's own loop and tests).
  static State& Current();
};

}  // namespace bt
