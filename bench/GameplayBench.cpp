#include <benchmark/benchmark.h>

#include "apps/GameScenes.h"
#include "combat/AIGroup.h"
#include "combat/VehicleDamage.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "gameplay/GameObjectsContainer.h"
#include "persistence/PersistentKeys.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// The last level of the last environment with every spawn group switched on and spawning
// at once, and a player that does not die, so the level keeps running at full load.
void StartHardestLevel(engine::Engine& engine) {
  RegisterGameScenes();
  game::keys::selectedMode.Set(0);
  game::keys::selectedEnvironment.Set(3);
  game::keys::selectedLevelWRTEnv.Set(3, 19);
  game::keys::playerSelected.Set(25);
  game::keys::isTutorialCompleted.Set(true);
  engine::SceneManager::LoadScene("GamePlay");
  while (!game::GameObjectsContainer::Instance() ||
         !game::GameObjectsContainer::Instance()->IsEnvLoaded)
    engine.Tick(kFrameSeconds);
  engine.Tick(kFrameSeconds);
  for (game::AIGroup* group : engine::FindObjectsOfType<game::AIGroup>(true)) {
    group->gameObject().SetActive(true);
    group->initialWaitTimeToStart = 0.0f;
    group->instantiateOnFacingPlayerFlag = true;
    group->m_SpawnInterval = 1.0f;
  }
  if (auto* damage = game::GameObjectsContainer::Instance()->Player_Damage_Component())
    damage->HP = 1e9f;
}

void BM_GameplayFrameHardestLevel(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine engine;
  StartHardestLevel(engine);
  // Let the groups fill up before measuring.
  for (int i = 0; i < 600; ++i) engine.Tick(kFrameSeconds);
  for (auto _ : state) engine.Tick(kFrameSeconds);
  state.counters["enemies"] =
      static_cast<double>(game::GameObjectsContainer::Instance()->enemiesCarContainer.size());
  // Real seconds needed per simulated second of play.
  state.counters["seconds_per_sim_second"] = benchmark::Counter(
      kFrameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameplayFrameHardestLevel)->Unit(benchmark::kMillisecond);

}  // namespace
