// Drawing the water on the software renderer of headless pictures, on a
// 768 x 1024 target: the liquid body against the discs it replaced, drawn
// through the old triangle path and through the rectangle-copy fast path.
// The same drops in each (a settled puddle, a heap on a slope and a falling
// stream, laid out from a fixed seed), so the rows compare like with like.
// Each iteration clears the target, draws and flushes SDL's queue, so the
// pixels are really written; the per-frame mean and 95th percentile are
// reported as counters (ms), with the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/render/DrawContext.h"
#include "engine/render/LiquidRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScaledCopies.h"
#include "engine/render/ShapeSprite.h"

namespace bt {
namespace {

constexpr int kWidth = 768, kHeight = 1024;
constexpr float kPixelsPerUnit = kHeight / 40.0f;  // the game camera's 20-unit half height
constexpr float kDrawnRadius = 0.23f;              // the particle template's drawn disc
const Color kWater{0.24f, 0.61f, 0.94f, 0.9f};

struct Target {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineConfig{});
  std::shared_ptr<RenderTexture> texture = RenderTexture::Create(kWidth, kHeight);
  SDL_Renderer* renderer = RenderDevice::EnsureHeadless();
  DrawContext ctx;
  // World (origin at the centre, y up) to target pixels (origin top-left, y down).
  Affine2 view{kPixelsPerUnit, 0, 0, -kPixelsPerUnit, kWidth * 0.5f, kHeight * 0.5f};

  Target() { SDL_SetRenderTarget(renderer, texture->Handle()); }
  void Begin() {
    ScaledCopies::Get().NextFrame();  // one game frame per iteration, as RenderSystem counts them
    SDL_SetRenderTarget(renderer, texture->Handle());
    SDL_SetRenderDrawColor(renderer, 199, 230, 245, 255);
    SDL_RenderClear(renderer);
    ctx.Begin(renderer, kWidth, kHeight, view);
  }
  void Finish() { SDL_RenderFlush(renderer); }
};

// Drop centres in world units: 60 % a packed puddle in a basin, 25 % a heap
// on a slope, 15 % a stream falling from the nozzle.
std::vector<Vec2> PourLayout(int n) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> jitter(-0.04f, 0.04f);
  std::vector<Vec2> out;
  out.reserve(n);
  const int puddle = n * 60 / 100, heap = n * 25 / 100;
  const float s = 0.3f;  // collider diameter: packed drops
  for (int i = 0; i < puddle; ++i) {
    int perRow = 50;
    out.push_back({-7.5f + (i % perRow) * s + jitter(rng), -14.5f + (i / perRow) * s * 0.87f + jitter(rng)});
  }
  for (int i = 0; i < heap; ++i) {
    int perRow = 24;
    float x = -6 + (i % perRow) * s, y = 2 - 0.36f * (x + 6) + (i / perRow) * s * 0.87f;
    out.push_back({x + jitter(rng), y + jitter(rng)});
  }
  std::uniform_real_distribution<float> sway(-0.15f, 0.15f);
  for (int i = static_cast<int>(out.size()); i < n; ++i) {
    float t = static_cast<float>(i - puddle - heap) / std::max(1, n - puddle - heap);
    out.push_back({3 + sway(rng) + 2 * t, 9 - 22 * t});
  }
  return out;
}

void Report(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  double sum = 0;
  for (double v : ms) sum += v;
  std::sort(ms.begin(), ms.end());
  state.counters["mean_ms"] = sum / ms.size();
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.95))];
}

template <class DrawFn>
void Measure(benchmark::State& state, Target& t, DrawFn draw) {
  std::vector<double> ms;
  ms.reserve(1 << 16);
  // Two frames first: buffers grow to their size, textures upload and the
  // stretched pictures are kept.
  for (int i = 0; i < 2; ++i) {
    t.Begin();
    draw();
    t.Finish();
  }
  const uint64_t allocs = bench::g_allocations;
  size_t frames = 0;
  bench::g_measuring = true;
  for (auto _ : state) {
    ++frames;
    auto start = std::chrono::steady_clock::now();
    t.Begin();
    draw();
    t.Finish();
    auto end = std::chrono::steady_clock::now();
    if (ms.size() < ms.capacity()) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  bench::g_measuring = false;
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(bench::g_allocations - allocs) / static_cast<double>(frames) : 0;
  Report(state, ms);
}

void BM_LiquidBody(benchmark::State& state) {
  Target t;
  std::vector<Vec2> drops = PourLayout(static_cast<int>(state.range(0)));
  LiquidRenderer liquid;
  Measure(state, t, [&] {
    liquid.BeginFrame();
    for (Vec2 p : drops) liquid.AddDrop(t.view.Apply(p), kDrawnRadius * kPixelsPerUnit, kWater);
    liquid.Draw(t.ctx);
  });
  state.counters["triangles"] = liquid.LastTriangleCount();
}

// The discs the liquid replaced, one sprite quad each.
void Discs(benchmark::State& state, bool fastPath) {
  Target t;
  std::vector<Vec2> drops = PourLayout(static_cast<int>(state.range(0)));
  ShapeSpec disc;
  disc.kind = ShapeKind::Circle;
  disc.width = disc.height = 46;
  auto sprite = ShapeSprite::Get(disc);
  t.ctx.SetRectFastPath(fastPath);
  Measure(state, t, [&] {
    for (Vec2 p : drops) t.ctx.DrawSprite(*sprite, Affine2::TRS(p, 0, {1, 1}), kWater);
  });
}
void BM_DiscsTriangles(benchmark::State& state) { Discs(state, false); }
void BM_DiscsRectCopy(benchmark::State& state) { Discs(state, true); }

// The floor every row above stands on: clearing and flushing the target.
void BM_ClearOnly(benchmark::State& state) {
  Target t;
  Measure(state, t, [] {});
}

BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiscsTriangles)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiscsRectCopy)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiquidBody)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bt

BENCHMARK_MAIN();
