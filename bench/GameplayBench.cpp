#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench/CountingAllocator.h"
#include "bench/HardestLevel.h"
#include "bench/InFlight.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "packages/weapons/Bullet.h"
#include "packages/weapons/Missile.h"

namespace {

using bench::kFrameSeconds;

// Projectiles are counted on every this many frames, outside the timing.
constexpr int kSampleEvery = 32;

// One 1/60 s frame of the hardest level under a load held still: the same enemies alive in
// every iteration, shooting as they do in play. Reports the load and the heap allocations
// per frame.
void BM_GameplayFrameHardestLevel(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine engine;
  bench::StartHardestLevel(engine);
  bench::HoldLoad();
  const double enemies = bench::LiveEnemies();
  double projectiles = 0.0;
  double samples = 0.0;
  std::uint64_t allocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    engine.Tick(kFrameSeconds);
    allocations += bench::AllocationCount() - before;
    if (++frames % kSampleEvery != 0) continue;
    state.PauseTiming();
    projectiles += bench::InFlight<weapons::Bullet>() + bench::InFlight<weapons::Missile>();
    ++samples;
    state.ResumeTiming();
  }
  state.counters["enemies"] = enemies;
  state.counters["enemies_at_end"] = bench::LiveEnemies();
  state.counters["projectiles"] = samples > 0.0 ? projectiles / samples : 0.0;
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frames);
  // Real seconds needed per simulated second of play.
  state.counters["seconds_per_sim_second"] = benchmark::Counter(
      kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameplayFrameHardestLevel)->Unit(benchmark::kMillisecond);

// Headless, from asking for the level to the end of its first frame with the player's car
// in it: scenes, content, arena, navigation mesh and spawns.
void BM_LevelStartToFirstFrame(benchmark::State& state) {
  engine::Log::SetConsole(false);
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::Engine engine;
      bench::SelectHardestLevel();
      state.ResumeTiming();
      bench::LoadSelectedLevel(engine);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
