// The game's own hot path: a finger held on the screen while the emitter
// pours into a basin, through the game scene, the emitter, the particles'
// per-frame visibility test, the duck and the physics layer with its liquid
// pass — one whole frame update at a time, with N particles live (the cap
// raised to N, so the emitter keeps pouring steadily at the cap by reusing
// the oldest). Over a fixed stretch of frames: mean, 95th and 99th percentile
// time and heap allocations per frame; once without drawing and once with the
// frame drawn into the headless target as the window would.
#include <SDL.h>

#include <filesystem>
#include <memory>

#include "app/game/GameSetup.h"
#include "bench/BenchSupport.h"
#include "bench/GamePourScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/Store.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "level/SceneSetting.h"
#include "level/StartType.h"
#include "scene/GameScene.h"
#include "water/ParticleGenerator.h"

namespace bt {
namespace {

constexpr int kMeasuredFrames = 300;

// A basin as wide as the view with walls, a sloped plank the water runs off,
// and the duck floating in it.
constexpr const char* kLevel =
    R"({"tutorialHint":"","root":[)"
    R"({"sx":29,"sy":0.6,"r":0,"px":0,"py":-18,"prefabType":"","type":"Primitives"},)"
    R"({"sx":0.6,"sy":22,"r":0,"px":-14.3,"py":-7,"prefabType":"Wall","type":"Primitives"},)"
    R"({"sx":0.6,"sy":22,"r":0,"px":14.3,"py":-7,"prefabType":"Wall","type":"Primitives"},)"
    R"({"sx":6,"sy":0.6,"r":20,"px":-2,"py":5,"prefabType":"","type":"Primitives"},)"
    R"({"sx":1.5,"sy":1.5,"r":0,"px":5,"py":-16,"prefabType":"","type":"Duck"}]})";


// Pours until `live` particles are in play, then a little longer so the
// emitter is reusing the oldest.
void PourUntil(bench::GamePourScene& scene, int live) {
  for (int i = 0; i < 20000 && scene.Live() < live; ++i) scene.engine->Frame();
  scene.engine->RunFrames(60);
}

void BM_PourFrame(benchmark::State& state) {
  int live = static_cast<int>(state.range(0));
  bench::GamePourScene scene({kLevel, {-1, 8}, live});
  PourUntil(scene, live);
  bench::StepClock(kMeasuredFrames).Run(state, [&] { scene.engine->Frame(); });
  state.counters["live"] = scene.Live();
}
BENCHMARK(BM_PourFrame)
    ->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)
    ->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

void BM_PourFrameDrawn(benchmark::State& state) {
  int live = static_cast<int>(state.range(0));
  bench::GamePourScene scene({kLevel, {-1, 8}, live});
  PourUntil(scene, live);
  auto drawnFrame = [&] {
    scene.engine->Frame();
    RenderSystem::Get().RenderFrame();
    SDL_RenderFlush(RenderDevice::Current());  // SDL queues drawing: have it done
  };
  // The first drawn frames upload textures and fill the stretched-copy cache.
  for (int i = 0; i < 30; ++i) drawnFrame();
  bench::StepClock(kMeasuredFrames).Run(state, drawnFrame);
  state.counters["live"] = scene.Live();
}
BENCHMARK(BM_PourFrameDrawn)->Arg(500)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bt

BENCHMARK_MAIN();
