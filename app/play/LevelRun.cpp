/*
 * Plays one level under a chosen seed, feeding it timed input and keeping a script of whatever was
 * queued. Prepare settles the level key, the seed and the timeline from files and options. Begin
 * then plays one frame, builds the stage and hooks the input queue. After that, BeforeFrame and
 * AfterFrame have to bracket each engine frame, because frame_ is the shared clock of playback and
 * recording. The outcome freezes at the first win or loss, while frames and recording go on.
 */
#include "app/play/LevelRun.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "app/play/Solutions.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "level/Seams.h"
#include "profile/UserModel.h"
#include "water/ParticleGenerator.h"

namespace bt::play {

namespace {

// The reader's error is passed on unchanged, and Prepare reports it as it stands.
Result<std::string> ReadWhole(const std::string& file) {
  auto bytes = Resources::ReadFile(file);
  if (!bytes) return Result<std::string>::Fail(bytes.error());
  return std::string(bytes->begin(), bytes->end());
}

// Two decimals at all times, so 4.1 prints as 4.10 and result lines keep one shape.
std::string Seconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(s));
  return buf;
}

}  // namespace

std::string ResultLine(const LevelOutcome& o) {
  switch (o.state) {
    case LevelOutcome::State::Won:
      return "result: won stars=" + std::to_string(o.stars) + " particles=" + std::to_string(o.particles) +
             " seconds=" + Seconds(o.seconds);
    case LevelOutcome::State::Failed: return "result: failed seconds=" + Seconds(o.seconds);
    case LevelOutcome::State::Playing: break;
  }
  return "result: playing seconds=" + Seconds(o.seconds);
}

int ExitStatus(const LevelOutcome& o) {
  switch (o.state) {
    case LevelOutcome::State::Won: return 0;
    case LevelOutcome::State::Failed: return 3;
    case LevelOutcome::State::Playing: break;
  }
  return 4;
}

// Later sources win. The seed comes from the script, then the stored plan, then --seed, with
// kDefaultSeed when none gives one. A script with seed 5 run with --seed 9 plays on 9.
Result<std::unique_ptr<LevelRun>> LevelRun::Prepare(const LevelRunSetup& setup) {
  using R = Result<std::unique_ptr<LevelRun>>;
  std::unique_ptr<LevelRun> run(new LevelRun());
  run->setup_ = setup;
  Timeline timeline;
  std::optional<uint32_t> seed;
  if (!setup.script.empty()) {
    auto text = ReadWhole(setup.script);
    if (!text) return R::Fail(text.error());
    auto parsed = Timeline::Parse(*text);
    if (!parsed) return R::Fail(setup.script + ": " + parsed.error());
    timeline = std::move(*parsed);
    seed = timeline.seed;
  }
  run->key_ = setup.key;
  if (!setup.file.empty()) {
    // The document is read now; whether it loads is known once the game is up.
    auto text = ReadWhole(setup.file);
    if (!text) return R::Fail(text.error());
    // The key is the file name without folder or extension, so "maps/12.json" gives "12". It
    // replaces a key given beside the file.
    run->key_ = std::filesystem::path(setup.file).stem().string();
    run->fileLevel_ = std::make_unique<LevelData>(run->key_, 0);
    run->fileLevel_->LevelJson = std::move(*text);
  } else if (run->key_.empty()) {
    // The script's own level counts only when neither a file nor a key was given.
    run->key_ = timeline.level;
  }
  if (run->key_.empty())
    return R::Fail("no level to play: give --level KEY or --level-file PATH" +
                   std::string(setup.script.empty() ? "" : " (the script names none with \"level KEY\")"));
  // Runs after the key is settled, since the plan is looked up by it. The plan replaces the
  // script's whole timeline, but the script's seed stays when the plan brings none.
  if (setup.replay) {
    std::filesystem::path file = FindSolutionsFile();
    if (file.empty()) return R::Fail("--replay: no stored plans (levels/solutions.json) were found");
    auto solutions = ReadSolutions(file);
    if (!solutions) return R::Fail("--replay: " + solutions.error());
    auto it = solutions->find(run->key_);
    if (it == solutions->end())
      return R::Fail("--replay: " + file.string() + " holds no plan for level " + run->key_);
    timeline = it->second.plan.ToTimeline();
    if (it->second.seed) seed = it->second.seed;
  }
  if (!setup.record.empty()) {
    // Refused now rather than after the player played the whole run.
    std::ofstream probe(setup.record, std::ios::binary | std::ios::app);
    if (!probe) return R::Fail("--record: cannot write " + setup.record);
  }
  if (setup.touch) {
    TimedInput press;
    press.kind = TimedInput::Kind::Press;
    press.space = TimedInput::Space::Screen;
    press.at = *setup.touch;
    // Goes in ahead of the timeline's own inputs. No release is added with it, so the finger stays
    // down unless the timeline lifts it.
    timeline.inputs.insert(timeline.inputs.begin(), press);
  }
  if (setup.seed) seed = setup.seed;
  run->seed_ = seed.value_or(kDefaultSeed);
  // The timeline is moved out here, so every change to it has to come earlier.
  run->player_ = TimelinePlayer(std::move(timeline));
  return R(std::move(run));
}

LevelRun::~LevelRun() {
  // The hook set by Begin captures this run, so it must not outlive it. Without a running engine
  // there is no Input to clear.
  if (begun_ && Engine::Current()) Input::Get().onQueued = nullptr;
}

Result<bool> LevelRun::Begin() {
  using R = Result<bool>;
  // Seeding comes before the first frame, so that random numbers drawn in that frame repeat too.
  // The frame is not counted in frame_.
  Random::Seed(seed_);
  Engine::Get().Frame(kFrameTime);
  if (fileLevel_) {
    // Its place in the pack when it is one of the pack's levels, so the
    // result window's next level is the one after it.
    if (LevelData* packed = UserModel::Inst().GetLevelData(key_)) fileLevel_->jsonIndex = packed->jsonIndex;
    data_ = fileLevel_.get();
  } else {
    data_ = UserModel::Inst().GetLevelData(key_);
    if (!data_) return R::Fail("there is no level " + key_ + " in the level pack");
  }
  LevelLoad load = LevelStage::Create(*data_);
  if (!load.ok()) return R::Fail(load.error.empty() ? "the level did not load" : load.error);
  if (auto& open = Seams::Get().hud.openLevelUIView) open(*data_, StartType::LevelList);
  else UserModel::Inst().SetLatelyLevel(data_->key);
  // The clock starts once the stage and HUD are up, so building them adds nothing to the reported
  // seconds.
  startTime_ = Time::time();
  begun_ = true;
  recording_.seed = seed_;
  recording_.level = key_;
  recording_.screenWidth = Screen::width();
  recording_.screenHeight = Screen::height();
  // Everything queued from now on, from the window or the timeline, in screen pixels.
  Input::Get().onQueued = [this](const InputEvent& e) {
    TimedInput in;
    // Stamped with the number of frames finished so far, the same number BeforeFrame hands to the
    // player, so a played input is recorded at the frame it was queued for.
    in.frame = frame_;
    using T = InputEvent::Type;
    using K = TimedInput::Kind;
    switch (e.type) {
      case T::PointerDown: in.kind = K::Press; break;
      case T::PointerMove: in.kind = K::Move; break;
      case T::PointerUp: in.kind = K::Release; break;
      case T::KeyDown: in.kind = K::KeyDown; break;
      case T::KeyUp: in.kind = K::KeyUp; break;
      case T::Text: in.kind = K::Text; break;
      case T::Scroll: in.kind = K::Scroll; break;
    }
    // Only pointer events take a position; the other kinds leave space and point at their
    // defaults.
    if (in.kind == K::Press || in.kind == K::Move || in.kind == K::Release) {
      in.space = TimedInput::Space::Screen;
      in.at = e.position;
    }
    in.key = e.key;
    in.text = e.text;
    in.scroll = e.scroll;
    recording_.inputs.push_back(std::move(in));
  };
  return true;
}

void LevelRun::BeforeFrame() { player_.QueueDue(frame_); }

void LevelRun::AfterFrame() {
  // Counted after the engine frame: input of the first frame is stamped 0, then the length becomes
  // 1. This goes on after the level ends, so the recording covers the whole run.
  ++frame_;
  recording_.length = frame_;
  // The first result stands; a later attempt cannot overwrite it.
  if (Ended() || !data_) return;
  LevelStage* stage = LevelStage::CurStageInst;
  // Starting is the state that counts as still playing here. Success is a win, and anything else
  // falls through to a loss.
  if (!stage || stage->gameState() == GameState::Starting) return;
  outcome_.seconds = Time::time() - startTime_;
  if (stage->gameState() == GameState::Success) {
    outcome_.state = LevelOutcome::State::Won;
    // A win reports at least one star, even when starNum is 0.
    outcome_.stars = std::clamp(data_->starNum, 1, LevelData::MaxStarNum);
    outcome_.particles = ParticleGenerator::Inst ? ParticleGenerator::Inst->WaterCount() : 0;
  } else {
    outcome_.state = LevelOutcome::State::Failed;
  }
}

LevelOutcome LevelRun::Outcome() const {
  LevelOutcome o = outcome_;
  // AfterFrame stores the seconds only at the end, so an undecided run works them out at the time
  // of asking.
  if (!Ended() && begun_) o.seconds = Time::time() - startTime_;
  return o;
}

Result<bool> LevelRun::WriteRecording() const {
  if (setup_.record.empty()) return true;
  std::ofstream out(setup_.record, std::ios::binary | std::ios::trunc);
  if (out) out << recording_.Write();
  // Flushing here brings a failed write to light while it can still be reported; the stream's
  // destructor would swallow it.
  if (!out || !out.flush()) return Result<bool>::Fail("cannot write the recording to " + setup_.record);
  return true;
}

}  // namespace bt::play
