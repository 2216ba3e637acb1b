// One whole game frame with drawing, as the window shows it, on the software
// renderer at 768 x 1024: a finger pours into a basin until the given number
// of particles is live, then each iteration runs one frame (physics, every
// component, HUD-free) and draws it. "Discs" draws the water the old way (one
// disc per particle, every quad through SDL's triangle rasteriser); "Liquid"
// draws it as one body with unrotated sprites copied as rectangles. Both pour
// the same level from the same seed. The per-frame mean, 95th and 99th
// percentile of the drawn frame, and of the drawing alone, are reported as
// counters (ms), with the heap allocations per drawn frame. The level plays in
// chapter one, so the bathroom scenery is behind it: baked into one picture
// (as the game draws it), drawn layer by layer, or left out.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/game/GameSetup.h"
#include "bench/BenchSupport.h"
#include "bench/GamePourScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/BakedLayer.h"
#include "engine/render/Camera.h"
#include "engine/render/LiquidRenderer.h"
#include "engine/render/RenderDevice.h"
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

// A wide basin with walls, a slope above it, and the finger above the slope.
constexpr const char* kLevel =
    R"({"tutorialHint":"","root":[)"
    R"({"sx":16,"sy":0.6,"r":0,"px":0,"py":-8,"prefabType":"","type":"Primitives"},)"
    R"({"sx":0.6,"sy":10,"r":0,"px":-8,"py":-3,"prefabType":"Wall","type":"Primitives"},)"
    R"({"sx":0.6,"sy":10,"r":0,"px":8,"py":-3,"prefabType":"Wall","type":"Primitives"},)"
    R"({"sx":6,"sy":0.6,"r":20,"px":-2,"py":0,"prefabType":"","type":"Primitives"},)"
    R"({"sx":1.5,"sy":1.5,"r":0,"px":5,"py":-6,"prefabType":"","type":"Duck"}]})";


void Stats(benchmark::State& state, std::vector<double>& ms, const char* name) {
  if (ms.empty()) return;
  double sum = 0;
  for (double v : ms) sum += v;
  std::sort(ms.begin(), ms.end());
  state.counters[std::string(name) + "_mean_ms"] = sum / ms.size();
  state.counters[std::string(name) + "_p95_ms"] = ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.95))];
  state.counters[std::string(name) + "_p99_ms"] = ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.99))];
}

enum class Scenery { Baked, OneByOne, None };

void FrameDrawn(benchmark::State& state, bool liquid, Scenery scenery = Scenery::Baked) {
  bench::GamePourScene scene({kLevel, {-1, 6}, 0, liquid, "brimtide-bench-draw"});
  // The chapter's scenery is baked into one picture; the other two cases
  // measure what that saves (each layer drawn every frame) and what it costs.
  if (Node* backdrop = LevelStage::CurStageInst ? LevelStage::CurStageInst->node()->FindChild("Backdrop") : nullptr) {
    if (scenery == Scenery::None) backdrop->SetActive(false);
    if (auto* baked = backdrop->GetComponent<BakedLayer>(); baked && scenery == Scenery::OneByOne) {
      for (Renderer* r : baked->Layers()) r->SetEnabled(true);
      baked->SetEnabled(false);
    }
  }
  const int live = static_cast<int>(state.range(0));
  for (int i = 0; i < 6000 && scene.Live() < live; ++i) scene.engine->Frame();
  std::vector<double> frame, draw;
  frame.reserve(1 << 15);
  draw.reserve(1 << 15);
  using Clock = std::chrono::steady_clock;
  const uint64_t allocs = bench::g_allocations;
  size_t frames = 0;
  bench::g_measuring = true;
  for (auto _ : state) {
    ++frames;
    auto t0 = Clock::now();
    scene.engine->Frame();
    auto t1 = Clock::now();
    RenderSystem::Get().RenderFrame();
    SDL_RenderFlush(RenderDevice::Current());  // SDL queues drawing: have it done
    auto t2 = Clock::now();
    if (frame.size() < frame.capacity()) {
      frame.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
      draw.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
  }
  bench::g_measuring = false;
  // The timing buffers are reserved up front, so every allocation counted is the frame's.
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(bench::g_allocations - allocs) / static_cast<double>(frames) : 0;
  state.counters["live"] = scene.Live();
  Stats(state, frame, "frame");
  Stats(state, draw, "draw");
}

void BM_FrameDrawnDiscs(benchmark::State& state) { FrameDrawn(state, false); }
void BM_FrameDrawnLiquid(benchmark::State& state) { FrameDrawn(state, true); }
void BM_FrameDrawnLiquidSceneryOneByOne(benchmark::State& state) { FrameDrawn(state, true, Scenery::OneByOne); }
void BM_FrameDrawnLiquidNoScenery(benchmark::State& state) { FrameDrawn(state, true, Scenery::None); }
BENCHMARK(BM_FrameDrawnDiscs)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameDrawnLiquid)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameDrawnLiquidSceneryOneByOne)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameDrawnLiquidNoScenery)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace bt

BENCHMARK_MAIN();
