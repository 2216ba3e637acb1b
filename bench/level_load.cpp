// Building and destroying the heaviest levels the document limits allow
// (format/LevelLimits.h): the most objects a level holds, as longest
// ropes (200 links each), as balls or pole casters stacked on one spot, and the
// most ducks a level holds, stacked; with a few frames of play. Reported per
// level: build, play, destroy.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/game/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "format/LevelLimits.h"
#include "level/LevelStage.h"
#include "level/SceneSetting.h"

namespace bt {
namespace {

constexpr const char* kLongRope =
    R"({"sx":1,"sy":1,"r":0,"px":0,"py":0,"prefabType":"","type":"Rope","isPole":0,"vec":"-30|0|30|0"})";
constexpr const char* kBall = R"({"sx":1,"sy":1,"r":0,"px":0,"py":0,"prefabType":"Ball","type":"Primitives"})";
constexpr const char* kDuck = R"({"sx":1.5,"sy":1.5,"r":0,"px":-0.6,"py":3.4,"prefabType":"","type":"Duck"})";
constexpr const char* kCaster =
    R"({"sx":3,"sy":0.25,"r":0,"px":-3,"py":1,"prefabType":"","type":"PoleCaster","force":20})";

std::string FullLevel(const char* record, size_t count = limits::kMaxObjects) {
  std::string s = R"({"tutorialHint":"","root":[)";
  for (size_t i = 0; i < count; ++i) s += (i ? "," : "") + std::string(record);
  return s + "]}";
}

void LoadPlayDestroy(benchmark::State& state, const char* record, int frames, size_t count = limits::kMaxObjects) {
  Random::Seed(7);
  auto engine = std::make_unique<Engine>(EngineConfig{.headless = true});
  RegisterGameComponents();
  RegisterGameKinds();
  SceneSetting::Reload();
  const std::string json = FullLevel(record, count);
  for (auto _ : state) {
    LevelLoad load = LevelStage::Create(json);
    if (!load.ok()) {
      state.SkipWithError(load.error.c_str());
      break;
    }
    engine->RunFrames(frames);
    LevelStage::DestroyWorld(false);
    engine->Frame();
  }
}

void BM_FullLevelOfLongRopes(benchmark::State& state) { LoadPlayDestroy(state, kLongRope, 2); }
void BM_FullLevelOfStackedBalls(benchmark::State& state) { LoadPlayDestroy(state, kBall, 30); }
void BM_FullLevelOfStackedPoleCasters(benchmark::State& state) { LoadPlayDestroy(state, kCaster, 30); }
void BM_MostDucksStacked(benchmark::State& state) { LoadPlayDestroy(state, kDuck, 30, limits::kMaxDucks); }

BENCHMARK(BM_FullLevelOfLongRopes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullLevelOfStackedBalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullLevelOfStackedPoleCasters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MostDucksStacked)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bt

BENCHMARK_MAIN();
