#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "apps/CareerCommand.h"
#include "apps/GameRun.h"
#include "engine/Log.h"
#include "engine/store/PersistentStore.h"

namespace {

constexpr int kAllLevels = 80;  // twenty levels in each of the four arenas

// `carcombat career --bot` over every level on a fresh save: the whole game played headless
// through its menus, as the balance survey and the career tests run it.
void BM_CareerAllLevels(benchmark::State& state) {
  engine::Log::SetConsole(false);
  nlohmann::json totals;
  for (auto _ : state) {
    RunOptions run;
    run.headless = true;
    run.seed = 1;
    run.language = "en";
    CareerOptions career;
    career.levels = kAllLevels;
    std::ostringstream out;
    std::ostringstream err;
    if (RunCareer(engine::PersistentStore::InMemory(), run, career, out, err) != 0) {
      state.SkipWithError(("the career stopped: " + err.str()).c_str());
      break;
    }
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
      if (line.find("\"totals\"") != std::string::npos) totals = nlohmann::json::parse(line);
  }
  if (totals.contains("totals")) {
    state.counters["levels_played"] = totals["totals"].value("levels_played", 0);
    state.counters["levels_won"] = totals["totals"].value("levels_won", 0);
  }
}
BENCHMARK(BM_CareerAllLevels)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
