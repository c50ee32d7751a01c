#include <benchmark/benchmark.h>

#include "bench/CountingAllocator.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace {

class Spinner : public engine::Component {
 public:
  float angle = 0.0f;

 protected:
  void Start() override { StartCoroutine(Pulse()); }
  void Update() override { angle += 90.0f * engine::Time::deltaTime(); }

 private:
  engine::Routine Pulse() {
    for (;;) {
      const float pulse = 1.0f + 0.01f * static_cast<float>(engine::Time::frameCount() % 10);
      transform().localScale = {1.0f, pulse, 1.0f};
      co_await engine::Wait::Frame();
    }
  }
};

// One frame of a scene with 1,000 objects, each with an update component and a routine.
void BM_EngineFrame1000Objects(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine engine;
  for (int i = 0; i < 1000; ++i)
    engine::GameObject::Create("object" + std::to_string(i)).AddComponent<Spinner>();
  engine.Tick(1.0f / 60.0f);
  for (auto _ : state) engine.Tick(1.0f / 60.0f);
  state.counters["routines"] = static_cast<double>(engine.routines().RunningCount());
}
BENCHMARK(BM_EngineFrame1000Objects)->Unit(benchmark::kMicrosecond);

// Raising an event with a few listeners, as a launcher does on every shot: no heap
// allocation is expected.
void BM_EventInvoke(benchmark::State& state) {
  engine::Event<int> event;
  int heard = 0;
  for (int i = 0; i < 4; ++i) event.AddListener([&heard](int v) { heard += v; });
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) event.Invoke(1);
  state.counters["allocations_per_invoke"] =
      static_cast<double>(bench::AllocationCount() - before) /
      static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_EventInvoke);

}  // namespace
