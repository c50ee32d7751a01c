#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace {

// A 500 x 500 arena: open ground, a grid of 36 buildings and four raised decks with ramps.
engine::NavMeshGeometry Arena() {
  engine::NavMeshGeometry arena;
  arena.AddGroundQuad({0.0f, 0.0f, 0.0f}, {500.0f, 500.0f});
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 6; ++column)
      arena.AddBoxObstacle({-175.0f + 70.0f * column, 6.0f, -175.0f + 70.0f * row},
                           {20.0f, 12.0f, 14.0f});
  for (float x : {-140.0f, 140.0f})
    for (float z : {-210.0f, 210.0f}) {
      arena.AddGroundQuad({x, 4.0f, z}, {40.0f, 30.0f});
      const int first = static_cast<int>(arena.vertices.size());
      arena.vertices.insert(arena.vertices.end(), {{x - 32.0f, 0.0f, z - 6.0f},
                                                   {x - 32.0f, 0.0f, z + 6.0f},
                                                   {x - 20.0f, 4.0f, z + 6.0f},
                                                   {x - 20.0f, 4.0f, z - 6.0f}});
      for (int corner : {0, 1, 2, 0, 2, 3}) arena.indices.push_back(first + corner);
    }
  return arena;
}

// Recast and Detour from scratch, as on the first start with an arena.
void BM_NavMeshBuildArena(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine engine;
  const engine::NavMeshGeometry arena = Arena();
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(engine::NavMeshBuilder::Build(arena, {}, error));
  state.counters["built"] = error.empty() ? 1.0 : 0.0;
}
BENCHMARK(BM_NavMeshBuildArena)->Unit(benchmark::kMillisecond);

// What a level start does: the mesh from the cache, ready for queries.
void BM_NavMeshLoadCachedArena(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine engine;
  const engine::NavMeshGeometry arena = Arena();
  engine::NavMesh::Build(arena);  // fills the cache
  for (auto _ : state) benchmark::DoNotOptimize(engine::NavMesh::Build(arena));
}
BENCHMARK(BM_NavMeshLoadCachedArena)->Unit(benchmark::kMillisecond);

}  // namespace
