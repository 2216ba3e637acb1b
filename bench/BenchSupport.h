// Shared by the benchmark programs: a heap allocation counter and per-step
// timing with the mean and the 95th and 99th percentiles reported as counters.
// Include from exactly one source file per program (it defines malloc).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define BENCH_TOGGLE_COLLECT() ((void)0)
#endif

namespace bench {

inline void CollectInstructions() { BENCH_TOGGLE_COLLECT(); }

inline uint64_t g_allocations = 0;
/// Set during the measured steps.
inline bool g_measuring = false;
/// Called for each allocation during the measured steps: a place for a
/// debugger's breakpoint (`break bench::AllocationWhileMeasuring`) to find
/// where they come from.
[[gnu::noinline]] inline void AllocationWhileMeasuring() { asm volatile(""); }

/// The thread's CPU time in milliseconds: unlike the wall clock it does not
/// count the time the thread waited for a busy core.
inline double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// Times a fixed stretch of steps one by one in CPU time (Google Benchmark's
/// own timer runs across the whole loop), and counts the heap allocations in
/// them. Under callgrind (--collect-atstart=no) only these steps are counted,
/// which gives their instructions.
class StepClock {
 public:
  explicit StepClock(size_t steps) { ms_.reserve(steps); }
  template <typename Step>
  void Run(benchmark::State& state, Step&& step) {
    uint64_t allocs = g_allocations;
    CollectInstructions();
    g_measuring = true;
    for (auto _ : state) {
      double t0 = CpuMs();
      step();
      ms_.push_back(CpuMs() - t0);
    }
    g_measuring = false;
    CollectInstructions();
    allocs = g_allocations - allocs;
    std::vector<double> sorted = ms_;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : sorted) sum += v;
    size_t n = sorted.size();
    state.counters["mean_ms"] = n ? sum / static_cast<double>(n) : 0;
    state.counters["p95_ms"] = n ? sorted[std::min(n - 1, n * 95 / 100)] : 0;
    state.counters["p99_ms"] = n ? sorted[std::min(n - 1, n * 99 / 100)] : 0;
    state.counters["allocs_per_step"] = n ? static_cast<double>(allocs) / static_cast<double>(n) : 0;
  }

 private:
  std::vector<double> ms_;
};

}  // namespace bench

// Every heap allocation of the process goes through malloc (operator new,
// Box2D's b2Alloc, SQLite, SDL): count them there, forwarding to glibc.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* malloc(std::size_t size) noexcept {
  ++bench::g_allocations;
  if (bench::g_measuring) bench::AllocationWhileMeasuring();
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
  ++bench::g_allocations;
  if (bench::g_measuring) bench::AllocationWhileMeasuring();
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) noexcept {
  ++bench::g_allocations;
  if (bench::g_measuring) bench::AllocationWhileMeasuring();
  return __libc_realloc(p, size);
}
}
