// Every testbed scene stepped frame by frame, one benchmark per scene and
// registered from the testbed's list, so that the cost of one mechanism can
// be measured on its own: the scene is built as `brimtide --testbed NAME`
// builds it and its frames are timed from the moment it is up through the
// stretch in which it shows its mechanism (its input played as it goes: the
// water poured, the pin tapped), at least one second. Whole frame updates,
// once without drawing and once with the frame drawn into the headless
// target as the window would: mean, 95th and 99th percentile and heap
// allocations per frame (bench/BenchSupport.h).
#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/testbed/Testbed.h"
#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/Store.h"

namespace bt {
namespace {

constexpr int kMinFrames = 60;

int MeasuredFrames(const testbed::TestbedScene& scene) { return std::max(scene.frames, kMinFrames); }

void BM_TestbedScene(benchmark::State& state, const testbed::TestbedScene* scene, bool drawn) {
  Random::Seed(7);
  Engine engine(EngineConfig{});
  // The sounds read their switches from the store: one of the benchmark's own.
  auto dir = std::filesystem::temp_directory_path() / "brimtide-bench-testbed";
  std::filesystem::create_directories(dir);
  // The measured scenes do not depend on the profile being saved: a store in memory does as well.
  (void)Store::Open(dir / "profile.db");
  auto run = testbed::TestbedRun::Start(*scene);
  if (!run) {
    state.SkipWithError(run.error().c_str());
    return;
  }
  testbed::TestbedRun& r = **run;
  bench::StepClock(static_cast<size_t>(MeasuredFrames(*scene))).Run(state, [&] {
    r.RunFrames(1);
    if (!drawn) return;
    RenderSystem::Get().RenderFrame();
    SDL_RenderFlush(RenderDevice::Current());  // SDL queues drawing: have it done
  });
  state.counters["drops"] = r.Drops();
  run->reset();
  Store::Close();
}

}  // namespace
}  // namespace bt

int main(int argc, char** argv) {
  for (bool drawn : {false, true})
    for (const bt::testbed::TestbedScene& scene : bt::testbed::Scenes()) {
      std::string name = std::string(drawn ? "BM_TestbedSceneDrawn/" : "BM_TestbedScene/") + scene.name;
      benchmark::RegisterBenchmark(name.c_str(), bt::BM_TestbedScene, &scene, drawn)
          ->Iterations(bt::MeasuredFrames(scene))
          ->Unit(benchmark::kMillisecond);
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
