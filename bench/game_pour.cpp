// The game's own hot path: a finger held on the screen while the emitter
// pours into a basin, through the game scene, the emitter, the particles'
// per-frame visibility test and the physics layer — one whole frame at a time.
// Reported per frame with the number of live particles, without drawing and
// with the frame drawn into the headless target as the window would.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/game/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/Store.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "level/SceneSetting.h"
#include "level/scene/GameScene.h"
#include "level/scene/GameSceneHooks.h"
#include "level/scene/StartType.h"
#include "water/ParticleGenerator.h"

namespace bt {
namespace {

// A wide basin with walls, and the finger above it.
constexpr const char* kLevel =
    R"({"tutorialHint":"","root":[)"
    R"({"sx":16,"sy":0.6,"r":0,"px":0,"py":-8,"prefabType":"","type":"Primitives"},)"
    R"({"sx":0.6,"sy":10,"r":0,"px":-8,"py":-3,"prefabType":"Wall","type":"Primitives"},)"
    R"({"sx":0.6,"sy":10,"r":0,"px":8,"py":-3,"prefabType":"Wall","type":"Primitives"},)"
    R"({"sx":6,"sy":0.6,"r":20,"px":-2,"py":0,"prefabType":"","type":"Primitives"},)"
    R"({"sx":1.5,"sy":1.5,"r":0,"px":5,"py":-6,"prefabType":"","type":"Duck"}]})";

struct PourScene {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<LevelData> data;

  PourScene() {
    Random::Seed(7);
    engine = std::make_unique<Engine>(EngineConfig{});
    auto dir = std::filesystem::temp_directory_path() / "brimtide-bench";
    std::filesystem::create_directories(dir);
    Store::Open(dir / "profile.db");
    RegisterGameComponents();
    RegisterGameKinds();
    SceneSetting::Reload();
    GameSceneHooks::Get() = {};
    GameSceneHooks::Get().openHomeView = [] {};
    RegisterGameScene();
    engine->LoadScene("GameScene");
    engine->RunFrames(1);
    data = std::make_unique<LevelData>("1001", 0);
    data->LevelJson = kLevel;
    GameScene::scene->PlayLevel(*data, StartType::Home);
    engine->RunFrames(30);  // behind the black transition
    Vec3 s = Camera::main()->WorldToScreenPoint({-1, 6, 0});
    Input::Get().Press({s.x, s.y});
  }
  ~PourScene() {
    Input::Get().Release();
    engine->Frame();
    LevelStage::DestroyWorld(false);
    GameSceneHooks::Get() = {};
    engine.reset();
    Store::Close();
  }
  int Live() const { return ParticleGenerator::Inst ? ParticleGenerator::Inst->WaterCount() : 0; }
};

void PourUntil(PourScene& scene, int particles) {
  for (int i = 0; i < 4000 && scene.Live() < particles; ++i) scene.engine->Frame();
}

void BM_PourFrame(benchmark::State& state) {
  PourScene scene;
  PourUntil(scene, static_cast<int>(state.range(0)));
  for (auto _ : state) scene.engine->Frame();
  state.counters["poured"] = scene.Live();
}
BENCHMARK(BM_PourFrame)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PourFrameDrawn(benchmark::State& state) {
  PourScene scene;
  PourUntil(scene, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.engine->Frame();
    RenderSystem::Get().RenderFrame();
  }
  state.counters["poured"] = scene.Live();
}
BENCHMARK(BM_PourFrameDrawn)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace bt

BENCHMARK_MAIN();
