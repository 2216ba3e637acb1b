// One level played from the command line (--level, --level-file), with a
// timeline of input (--script, --replay) and a recorder (--record) when asked.
//
//   auto run = LevelRun::Prepare(setup);      // reads the files: bad input is status 2
//   StartGame({.levelRun = true});
//   run->Begin();                              // seeds, first frame, the level and its HUD
//   while (...) { run->BeforeFrame(); engine.Frame(LevelRun::kFrameTime); run->AfterFrame(); }
//   puts(ResultLine(run->Outcome()).c_str());
//
// The level comes up the way the solver brings it up: the random source is
// seeded, the game scene plays its first frame, then the play stage is built
// and input frame 0 begins; every frame is 1/60 s of game time. So a stored
// plan plays in the game exactly as the solver proved it, and a recording
// plays back as it was made.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/play/TimelinePlayer.h"
#include "engine/core/Result.h"
#include "level/LevelData.h"

namespace bt::play {

struct LevelRunSetup {
  /// A level of the pack (--level), or
  std::string key;
  /// a level document (--level-file).
  std::string file;
  /// --script FILE.
  std::string script;
  /// --replay: the level's stored winning plan.
  bool replay = false;
  /// --seed, over the script's or the stored plan's own.
  std::optional<uint32_t> seed;
  /// --touch: a finger put down at this screen point at frame 0.
  std::optional<Vec2> touch;
  /// --record FILE: written by WriteRecording.
  std::string record;
};

struct LevelOutcome {
  enum class State { Playing, Won, Failed };
  State state = State::Playing;
  int stars = 0;
  /// Water poured, as the HUD counts it.
  int particles = 0;
  /// Game time since the level came up.
  float seconds = 0;
};

/// "result: won stars=3 particles=112 seconds=11.24", "result: failed seconds=4.10",
/// "result: playing seconds=8.00".
std::string ResultLine(const LevelOutcome& outcome);
/// 0 won, 3 failed, 4 still playing.
int ExitStatus(const LevelOutcome& outcome);

class LevelRun {
 public:
  /// Length of every frame of a level run, in seconds.
  static constexpr float kFrameTime = 1.0f / 60.0f;

  /// Reads the level document, the script and the stored plan asked for;
  /// an error says what is wrong ("brimtide: ..." is added by the caller).
  static Result<std::unique_ptr<LevelRun>> Prepare(const LevelRunSetup& setup);
  ~LevelRun();

  /// The screen the script's screen points were taken on (0 when it says none).
  int ScriptScreenWidth() const { return player_.timeline().screenWidth; }
  int ScriptScreenHeight() const { return player_.timeline().screenHeight; }

  /// In a started game before its first frame: seeds the random source,
  /// plays the first frame, builds the level and opens its HUD. An error is
  /// the document's own (a level that does not load).
  Result<bool> Begin();
  /// Queues the input due before the next frame.
  void BeforeFrame();
  /// Counts the frame and notes the first attempt's end.
  void AfterFrame();

  /// Frames played since the level came up.
  int Frame() const { return frame_; }
  /// The first attempt was won or lost.
  bool Ended() const { return outcome_.state != LevelOutcome::State::Playing; }
  /// Every input of the timeline has been queued.
  bool InputDone() const { return player_.Finished(); }
  /// Where a headless run stops when not told: the timeline's end and eight seconds more.
  int DefaultFrameLimit() const { return player_.timeline().length + kSettleFrames; }
  /// The first attempt as it stands (seconds up to now while it is on).
  LevelOutcome Outcome() const;
  uint32_t Seed() const { return seed_; }

  /// What was queued since the level came up, as a script.
  const Timeline& Recording() const { return recording_; }
  /// Writes Recording to the --record file; false (with the reason) when it cannot.
  Result<bool> WriteRecording() const;

 private:
  LevelRun() : player_(Timeline{}) {}

  LevelRunSetup setup_;
  TimelinePlayer player_;
  uint32_t seed_ = kDefaultSeed;
  std::string key_;
  /// A level document's own record; the pack's levels live in the catalog.
  std::unique_ptr<LevelData> fileLevel_;
  LevelData* data_ = nullptr;
  int frame_ = 0;
  bool begun_ = false;
  float startTime_ = 0;
  LevelOutcome outcome_;
  Timeline recording_;
};

}  // namespace bt::play
