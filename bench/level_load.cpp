// Building and destroying the heaviest levels the document limits allow
// (level/format/LevelLimits.h): the most objects a level holds, as longest
// ropes (200 links each) and as balls stacked on one spot, with a few frames
// of play. Reported per level: build, play, destroy.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/game/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "level/LevelStage.h"
#include "level/SceneSetting.h"
#include "level/format/LevelLimits.h"

namespace bt {
namespace {

constexpr const char* kLongRope =
    R"({"sx":1,"sy":1,"r":0,"px":0,"py":0,"prefabType":"","type":"Rope","isPole":0,"vec":"-30|0|30|0"})";
constexpr const char* kBall = R"({"sx":1,"sy":1,"r":0,"px":0,"py":0,"prefabType":"Ball","type":"Primitives"})";

std::string FullLevel(const char* record) {
  std::string s = R"({"tutorialHint":"","root":[)";
  for (size_t i = 0; i < limits::kMaxObjects; ++i) s += (i ? "," : "") + std::string(record);
  return s + "]}";
}

void LoadPlayDestroy(benchmark::State& state, const char* record, int frames) {
  Random::Seed(7);
  auto engine = std::make_unique<Engine>(EngineConfig{.headless = true});
  RegisterGameComponents();
  RegisterGameKinds();
  SceneSetting::Reload();
  const std::string json = FullLevel(record);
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

BENCHMARK(BM_FullLevelOfLongRopes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullLevelOfStackedBalls)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bt

BENCHMARK_MAIN();
