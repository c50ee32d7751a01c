#include <benchmark/benchmark.h>

#include "bench/HardestLevel.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "gameplay/GameObjectsContainer.h"

namespace {

using bench::kFrameSeconds;
using bench::StartHardestLevel;

void BM_GameplayFrameHardestLevel(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine engine;
  StartHardestLevel(engine);
  for (auto _ : state) engine.Tick(kFrameSeconds);
  state.counters["enemies"] =
      static_cast<double>(game::GameObjectsContainer::Instance()->enemiesCarContainer.size());
  // Real seconds needed per simulated second of play.
  state.counters["seconds_per_sim_second"] = benchmark::Counter(
      kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameplayFrameHardestLevel)->Unit(benchmark::kMillisecond);

}  // namespace
