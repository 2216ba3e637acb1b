// Plays one level document headless the way a player does, from a fresh
// engine each time (same document, plan and seed: same outcome): the game
// scene with its camera, the water emitter on its touch surface, the level
// object picker for taps. Used by the solver, the thumbnail renderer and the
// level tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "app/play/Plan.h"

namespace bt {
class Engine;
class LevelData;
class LevelStage;
}  // namespace bt

namespace bt::solver {

using play::Plan;
using play::PlanStep;

/// Seed every run starts from unless told otherwise (the tests' seed).
inline constexpr uint32_t kDefaultSeed = play::kDefaultSeed;

struct RunOptions {
  uint32_t seed = kDefaultSeed;
  /// Frames played after the plan's last step while waiting for the duck.
  int settleFrames = play::kSettleFrames;
  /// Stop as soon as the stage is won or lost.
  bool stopAtEnd = true;
};

struct RunResult {
  bool won = false;
  bool failed = false;
  /// Particles emitted when the attempt ended (or when the run stopped).
  int particles = 0;
  /// Frame at which the attempt was won or lost, -1 when it was neither.
  int endFrame = -1;
  /// Frames played in all.
  int frames = 0;
  /// Stars the attempt earns under the level's "starWaterCount" (0 when not won).
  int stars = 0;
  /// Farthest the duck got from where it rests half a second in, in world
  /// units: a pour that never moves the duck will not win with less water.
  float duckTravel = 0;
  /// Set when the document did not load.
  std::string error;
  /// The run was cut short by a stop signal (StopRequested): it says nothing
  /// about the plan.
  bool stopped = false;
};

/// Stars for water used under thresholds such as (600, 500, 400): entry i
/// (i >= 1) is the most water that still earns i + 1 stars; never below 1.
int StarsFor(const std::vector<float>& thresholds, int particles);

/// One headless game session holding a play stage of one level.
class LevelSession {
 public:
  /// key chooses the level's content row (thresholds); json is the document.
  LevelSession(std::string key, std::string json, uint32_t seed = kDefaultSeed);
  ~LevelSession();
  LevelSession(const LevelSession&) = delete;
  LevelSession& operator=(const LevelSession&) = delete;

  /// The play stage (null when the document failed to load at all).
  LevelStage* Stage() const;
  /// Load failure text, empty when the level loaded.
  const std::string& LoadError() const { return loadError_; }
  LevelData& Data() { return *data_; }
  Engine& engine() { return *engine_; }

  /// Screen pixels of a world point through the main camera.
  static Vec2 ScreenOf(Vec2 world);
  void Press(Vec2 world);
  void Move(Vec2 world);
  void Release();
  /// A tap: press one frame, release the next.
  void Tap(Vec2 world);
  void RunFrames(int frames);
  /// Frames played since the level started.
  int Frame() const { return frame_; }
  int Particles() const;
  /// Where the duck is now (its start when the level has none).
  Vec2 DuckPosition() const;
  bool Won() const;
  bool Failed() const;

 private:
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<LevelData> data_;
  std::string loadError_;
  int frame_ = 0;
  bool pressed_ = false;
};

/// Plays the plan on a fresh session and reports the outcome.
RunResult RunPlan(const std::string& key, const std::string& json, const Plan& plan, const RunOptions& options = {});

/// Opens the key-value store the profile needs in a private folder; call once
/// per process before the first session (idempotent).
void PrepareHeadless(const std::filesystem::path& dataDir = {});

}  // namespace bt::solver
