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
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <memory>
#include <vector>

#include "app/game/GameSetup.h"
#include "bench/BenchSupport.h"
#include "bench/GamePourScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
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
#include "level/StartType.h"
#include "scene/GameScene.h"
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

// The same basin with the small turning things beside it: a two-blade saw, a
// pair of portal gates, a fan and a breakable, each drawn every frame.
constexpr const char* kLevelWithMechanisms =
    R"({"tutorialHint":"","root":[)"
    R"({"sx":16,"sy":0.6,"r":0,"px":0,"py":-8,"prefabType":"","type":"Primitives"},)"
    R"({"sx":0.6,"sy":10,"r":0,"px":-8,"py":-3,"prefabType":"Wall","type":"Primitives"},)"
    R"({"sx":0.6,"sy":10,"r":0,"px":8,"py":-3,"prefabType":"Wall","type":"Primitives"},)"
    R"({"sx":6,"sy":0.6,"r":20,"px":-2,"py":0,"prefabType":"","type":"Primitives"},)"
    R"({"sx":1,"sy":1,"r":0,"px":-6,"py":4,"prefabType":"","type":"Serration","width":2,"bind":0},)"
    R"({"r1":0,"px1":5,"py1":4,"r2":180,"px2":-5,"py2":7,"prefabType":"","type":"Portal"},)"
    R"({"sx":1,"sy":1,"r":90,"px":6,"py":-1,"prefabType":"","type":"Fan","height":4,"width":1.3,"MaxForce":3,"MinForce":1},)"
    R"({"sx":1,"sy":1,"r":0,"px":3,"py":5,"prefabType":"Fixed","type":"InteractObj","mass":1},)"
    R"({"sx":1.5,"sy":1.5,"r":0,"px":5,"py":-6,"prefabType":"","type":"Duck"}]})";

constexpr int kWarmFrames = 30;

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

void FrameDrawn(benchmark::State& state, bool liquid, Scenery scenery = Scenery::Baked, const char* level = kLevel) {
  bench::GamePourScene scene({level, {-1, 6}, 0, liquid, "brimtide-bench-draw"});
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
  auto drawnFrame = [&] {
    scene.engine->Frame();
    RenderSystem::Get().RenderFrame();
    SDL_RenderFlush(RenderDevice::Current());  // SDL queues drawing: have it done
  };
  // A few drawn frames first: the first ones upload textures and fill the
  // stretched-copy cache, as a window's first frames would.
  for (int i = 0; i < kWarmFrames; ++i) drawnFrame();
  std::vector<double> frame, draw;
  frame.reserve(1 << 15);
  draw.reserve(1 << 15);
  const uint64_t allocs = bench::g_allocations;
  size_t frames = 0;
  bench::g_measuring = true;
  for (auto _ : state) {
    ++frames;
    // Thread CPU time: a busy machine's waits for a core are not counted.
    double t0 = bench::CpuMs();
    scene.engine->Frame();
    double t1 = bench::CpuMs();
    RenderSystem::Get().RenderFrame();
    SDL_RenderFlush(RenderDevice::Current());
    double t2 = bench::CpuMs();
    if (frame.size() < frame.capacity()) {
      frame.push_back(t2 - t0);
      draw.push_back(t2 - t1);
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

// Every built-in level, poured from its stored plan's press point: after a
// second of pouring and a few drawn frames, the heap allocations of drawing
// the next frames (the drawing alone), over all levels and for the worst one. The scenes differ
// (ropes, tiles, mirrored and turning sprites, pools), so this catches draws
// the basin above does not make.
void BM_LevelsDrawn(benchmark::State& state) {
  std::ifstream plans(std::string(BRIMTIDE_SOURCE_LEVELS) + "/solutions.json");
  Json solutions = Json::parse(plans, nullptr, false);
  if (solutions.is_discarded() || !solutions.is_object()) {
    state.SkipWithError("levels/solutions.json is missing or does not parse");
    return;
  }
  constexpr int kPourFrames = 60, kMeasured = 30;
  double total = 0, worst = 0;
  int levels = 0;
  std::string worstKey;
  for (auto _ : state) {
    for (auto& [key, solution] : solutions.items()) {
      std::ifstream in(std::string(BRIMTIDE_SOURCE_LEVELS) + "/" + key + ".json");
      std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const Json& press = solution["plan"][0];
      if (doc.empty() || !press.contains("x")) continue;
      bench::GamePourScene scene({doc.c_str(), {press["x"].get<float>(), press["y"].get<float>()}, 0, true,
                                  "brimtide-bench-levels"});
      for (int i = 0; i < kPourFrames; ++i) scene.engine->Frame();
      auto drawnFrame = [&] {
        scene.engine->Frame();
        RenderSystem::Get().RenderFrame();
        SDL_RenderFlush(RenderDevice::Current());
      };
      for (int i = 0; i < kWarmFrames; ++i) drawnFrame();
      // The drawing's own: the frame update below the cap still makes particles.
      uint64_t drawing = 0;
      for (int i = 0; i < kMeasured; ++i) {
        scene.engine->Frame();
        const uint64_t before = bench::g_allocations;
        bench::g_measuring = true;
        RenderSystem::Get().RenderFrame();
        SDL_RenderFlush(RenderDevice::Current());
        bench::g_measuring = false;
        drawing += bench::g_allocations - before;
      }
      const double perFrame = static_cast<double>(drawing) / kMeasured;
      total += perFrame;
      ++levels;
      if (perFrame > worst || worstKey.empty()) worst = perFrame, worstKey = key;
    }
  }
  state.counters["levels"] = levels;
  state.counters["allocs_per_frame"] = levels ? total / levels : 0;
  state.counters["worst_allocs_per_frame"] = worst;
  state.SetLabel("worst: " + worstKey);
}
BENCHMARK(BM_LevelsDrawn)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FrameDrawnDiscs(benchmark::State& state) { FrameDrawn(state, false); }
void BM_FrameDrawnLiquid(benchmark::State& state) { FrameDrawn(state, true); }
void BM_FrameDrawnLiquidSceneryOneByOne(benchmark::State& state) { FrameDrawn(state, true, Scenery::OneByOne); }
void BM_FrameDrawnLiquidNoScenery(benchmark::State& state) { FrameDrawn(state, true, Scenery::None); }
void BM_FrameDrawnLiquidMechanisms(benchmark::State& state) {
  FrameDrawn(state, true, Scenery::Baked, kLevelWithMechanisms);
}
BENCHMARK(BM_FrameDrawnDiscs)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameDrawnLiquid)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameDrawnLiquidSceneryOneByOne)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameDrawnLiquidNoScenery)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameDrawnLiquidMechanisms)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace bt

BENCHMARK_MAIN();
