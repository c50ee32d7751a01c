#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchDir.h"
#include "engine/Log.h"
#include "engine/model/ModelFile.h"
#include "engine/platform/Paths.h"
#include "tools/modelgen/Catalogue.h"
#include "tools/modelgen/VehicleModels.h"

namespace {

// Reading one of the build's vehicle models through the glTF importer into the game's
// model data, as the first frame that shows the car does.
void BM_LoadVehicleModel(benchmark::State& state) {
  engine::Log::SetConsole(false);
  const std::filesystem::path file = engine::Paths::BuiltDir("models") / "Enemy_Overlord.glb";
  if (!std::filesystem::exists(file)) {
    state.SkipWithError(("no " + file.string() + ": build the models first").c_str());
    return;
  }
  std::size_t triangles = 0;
  for (auto _ : state) {
    const auto model = engine::ModelFile::Read(file);
    if (!model) {
      state.SkipWithError("the model did not load");
      return;
    }
    triangles = model->TriangleCount();
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_LoadVehicleModel)->Unit(benchmark::kMillisecond);

// The biggest boss's shape: tower, armour, bull bar and roof gun.
modelgen::VehicleShape Boss() {
  return {"Enemy_Overlord",   "Monster",
          {2.6f, 1.2f, 5.4f}, true,
          "overlord",         {1, 2, true, true, false, false}};
}

// The generator making one boss car's model (body, cabin, trim, lamps, armour and guns).
void BM_GenerateVehicleModel(benchmark::State& state) {
  const modelgen::VehicleShape boss = Boss();
  for (auto _ : state) benchmark::DoNotOptimize(modelgen::VehicleModel(boss));
}
BENCHMARK(BM_GenerateVehicleModel)->Unit(benchmark::kMicrosecond);

// Writing that model as the generator does, into a scratch folder.
void BM_WriteVehicleModel(benchmark::State& state) {
  const engine::ModelData model = modelgen::VehicleModel(Boss());
  const BenchDir dir;
  const std::filesystem::path file = dir.path() / "Enemy_Overlord.glb";
  for (auto _ : state) {
    if (!engine::ModelFile::WriteGlb(file, model)) {
      state.SkipWithError("the model was not written");
      return;
    }
  }
}
BENCHMARK(BM_WriteVehicleModel)->Unit(benchmark::kMicrosecond);

// Everything the build generates from the game's data: every car, the wheel, the arena
// pieces, the pick-ups and the textured grounds.
void BM_GenerateAllModels(benchmark::State& state) {
  std::size_t count = 0;
  for (auto _ : state) {
    std::vector<engine::ModelData> models;
    if (!modelgen::AllModels(engine::Paths::AssetsDir(), models)) {
      state.SkipWithError("the game's data did not read");
      return;
    }
    count = models.size();
  }
  state.counters["models"] = static_cast<double>(count);
}
BENCHMARK(BM_GenerateAllModels)->Unit(benchmark::kMillisecond);

}  // namespace
