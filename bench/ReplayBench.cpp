#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "apps/PlayCommand.h"
#include "apps/ReplayCommand.h"
#include "bench/BenchDir.h"
#include "engine/Log.h"
#include "engine/replay/ReplayFile.h"

namespace {

// The bot's run of the last level of the last environment in the dearest car, recorded
// once; each iteration verifies it headless, every state check included. Reports the
// simulated seconds verified per wall second and the file's size per minute of play.
void BM_VerifyReplayHardestLevel(benchmark::State& state) {
  engine::Log::SetConsole(false);
  BenchDir dir;
  const std::filesystem::path file = dir.path() / "hardest.ccreplay";
  PlayOptions play{0, 3, 19, 25, true, 180.0};
  play.record = file.string();
  std::ostringstream ignored;
  RunOptions run;
  run.seed = 1;
  RunPlay(engine::PersistentStore::InMemory(), run, play, ignored, ignored);
  std::string error;
  const std::optional<engine::Replay> replay = engine::Replay::Read(file, &error);
  if (!replay) {
    state.SkipWithError(error.c_str());
    return;
  }
  double simulated = 0.0;
  for (const engine::ReplayFrame& frame : replay->frames) simulated += frame.seconds;
  for (auto _ : state) {
    if (RunReplay({file, true, false}, ignored, ignored) != 0) {
      state.SkipWithError("the replay did not verify");
      return;
    }
  }
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(
      simulated * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["sim_seconds"] = simulated;
  state.counters["bytes_per_minute"] =
      static_cast<double>(std::filesystem::file_size(file)) * 60.0 / simulated;
}
BENCHMARK(BM_VerifyReplayHardestLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
