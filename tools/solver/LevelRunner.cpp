#include "tools/solver/LevelRunner.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/game/GameSetup.h"
#include "app/play/TimelinePlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/Store.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "level/SceneSetting.h"
#include "level/Seams.h"
#include "mechanisms/LevelObjectPicker.h"
#include "profile/UserModel.h"
#include "scene/GameScene.h"
#include "scene/PBase.h"
#include "tools/solver/StopSignal.h"
#include "water/ParticleGenerator.h"

namespace bt::solver {

int StarsFor(const std::vector<float>& thresholds, int particles) {
  // The HUD's rule, applied to the final count: it drops a star whenever the
  // count passes the threshold of the stars still held.
  int stars = static_cast<int>(thresholds.size());
  while (stars >= 2 && thresholds[static_cast<size_t>(stars - 1)] < static_cast<float>(particles)) --stars;
  return stars < 1 ? 1 : stars;
}

void PrepareHeadless(const std::filesystem::path& dataDir) {
  static bool ready = false;
  if (ready) return;
  ready = true;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::filesystem::path dir = dataDir;
  if (dir.empty()) {
    const char* base = std::getenv("BRIMTIDE_DATA_DIR");
    dir = base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
    dir /= "brimtide-solver-" + std::to_string(getpid());
  }
  std::filesystem::create_directories(dir);
  // The profile is never the player's: each process plays in a store of its own.
  // When the file cannot be opened the store is held in memory, which serves a run as well.
  (void)Store::Open(dir / "profile.db");
}

LevelSession::LevelSession(std::string key, std::string json, uint32_t seed) {
  PrepareHeadless();
  Random::Seed(seed);
  engine_ = std::make_unique<Engine>(EngineConfig{});
  Seams::Get().Reset();
  RegisterGameComponents();
  RegisterGameKinds();
  SceneSetting::Reload();
  PBase::ResetCorners();
  // No windows: the run is about the level alone, and a result or restart
  // window would only tear the stage down under the plan.
  Seams& seams = Seams::Get();
  seams.hud.openLevelUIView.Set([](LevelData&, StartType) {});
  seams.hud.closeLevelUIView.Set([] {});
  seams.screens.openResultView.Set([](LevelData&) {});
  seams.screens.openThreeStarView.Set([](LevelData&) {});
  RegisterGameScene(FirstScreen::Nothing);
  engine_->LoadScene("GameScene");
  engine_->RunFrames(1);
  InstallLevelObjectPicker();

  data_ = std::make_unique<LevelData>(key, 0);
  data_->LevelJson = std::move(json);
  LevelLoad load = LevelStage::Create(*data_);
  if (!load.ok()) loadError_ = load.error.empty() ? "the level did not load" : load.error;
}

LevelSession::~LevelSession() {
  LevelStage::DestroyWorld(false);
  Time::setTimeScale(1);
  engine_.reset();
  UserModel::DestroyInst();
  Seams::Get().Reset();
  SceneSetting::Reload();
}

LevelStage* LevelSession::Stage() const { return LevelStage::CurStageInst; }

Vec2 LevelSession::ScreenOf(Vec2 world) { return play::TimelinePlayer::ScreenOf(world); }

void LevelSession::Press(Vec2 world) {
  Input::Get().Press(ScreenOf(world));
  pressed_ = true;
}
void LevelSession::Move(Vec2 world) { Input::Get().Move(ScreenOf(world)); }
void LevelSession::Release() {
  if (pressed_) Input::Get().Release();
  pressed_ = false;
}
void LevelSession::Tap(Vec2 world) {
  Vec2 s = ScreenOf(world);
  Input::Get().Press(s);
  RunFrames(1);
  Input::Get().Release(s);
  RunFrames(1);
}

void LevelSession::RunFrames(int frames) {
  for (int f = 0; f < frames; ++f) {
    engine_->Frame();
    ++frame_;
  }
}

Vec2 LevelSession::DuckPosition() const {
  Node* duck = Stage() && Stage()->GameObjParent ? Stage()->GameObjParent->FindChild("Duck") : nullptr;
  return duck ? Vec2{duck->Position().x, duck->Position().y} : Vec2{};
}

int LevelSession::Particles() const { return ParticleGenerator::Inst ? ParticleGenerator::Inst->WaterCount() : 0; }
bool LevelSession::Won() const { return Stage() && Stage()->gameState() == GameState::Success; }
bool LevelSession::Failed() const { return Stage() && Stage()->gameState() == GameState::Fail; }

namespace {

// Runs frames one by one, noting the first frame the attempt ended.
// Returns true when the run should stop.
// The duck is placed a little above what it stands on; its travel counts
// from where it rests half a second in, before any water reaches it.
constexpr int kDuckRestFrame = 30;

struct DuckRest {
  Vec2 at;
  bool taken = false;
};

bool Step(LevelSession& s, DuckRest& duckRest, int frames, RunResult& r, const RunOptions& o) {
  for (int f = 0; f < frames; ++f) {
    if (StopRequested()) {
      r.stopped = true;
      return true;
    }
    s.RunFrames(1);
    if (!duckRest.taken && s.Frame() >= kDuckRestFrame) duckRest = {s.DuckPosition(), true};
    if (duckRest.taken) {
      Vec2 d = s.DuckPosition() - duckRest.at;
      r.duckTravel = std::max(r.duckTravel, std::sqrt(d.x * d.x + d.y * d.y));
    }
    if (r.endFrame < 0 && (s.Won() || s.Failed())) {
      r.endFrame = s.Frame();
      r.won = s.Won();
      r.failed = s.Failed();
      r.particles = s.Particles();
      if (o.stopAtEnd) return true;
    }
  }
  return false;
}

}  // namespace

RunResult RunPlan(const std::string& key, const std::string& json, const Plan& plan, const RunOptions& options) {
  RunResult r;
  LevelSession s(key, json, options.seed);
  if (!s.LoadError().empty()) {
    r.error = s.LoadError();
    return r;
  }
  // The plan's input, played as the game's --replay plays it.
  play::TimelinePlayer player(plan.ToTimeline());
  const int end = player.timeline().length + options.settleFrames;
  DuckRest duckRest;
  while (s.Frame() < end) {
    player.QueueDue(s.Frame());
    if (Step(s, duckRest, 1, r, options)) break;
  }
  if (r.stopped) {
    r.frames = s.Frame();
    r.particles = s.Particles();
    return r;
  }
  if (r.endFrame < 0) r.particles = s.Particles();
  r.frames = s.Frame();
  if (r.won) r.stars = StarsFor(s.Data().StarWaterCount(), r.particles);
  return r;
}

}  // namespace bt::solver
