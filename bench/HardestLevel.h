#pragma once

#include "apps/GameScenes.h"
#include "combat/ai/AIGroup.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Engine.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "persistence/PersistentKeys.h"

namespace bench {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// The selections of the last level of the last environment, saved as the menu would.
inline void SelectHardestLevel() {
  RegisterGameScenes();
  game::keys::selectedMode.Set(0);
  game::keys::selectedEnvironment.Set(3);
  game::keys::selectedLevelWRTEnv.Set(3, 19);
  game::keys::playerSelected.Set(25);
  game::keys::isTutorialCompleted.Set(true);
}

// Opens the level and runs frames until the arena and the player's car are in.
inline void LoadSelectedLevel(engine::Engine& engine) {
  engine::SceneManager::LoadScene("GamePlay");
  while (!game::GameObjectsContainer::Instance() ||
         !game::GameObjectsContainer::Instance()->IsEnvLoaded)
    engine.Tick(kFrameSeconds);
  engine.Tick(kFrameSeconds);
}

// The last level of the last environment with every spawn group switched on and spawning at
// once, a player that does not die, and ten seconds for the groups to fill up: the heaviest
// load a level run reaches.
inline void StartHardestLevel(engine::Engine& engine) {
  SelectHardestLevel();
  LoadSelectedLevel(engine);
  for (game::AIGroup* group : engine::FindObjectsOfType<game::AIGroup>(true)) {
    group->gameObject().SetActive(true);
    group->initialWaitTimeToStart = 0.0f;
    group->instantiateOnFacingPlayerFlag = true;
    group->m_SpawnInterval = 1.0f;
  }
  if (auto* damage = game::GameObjectsContainer::Instance()->Player_Damage_Component())
    damage->HP = 1e9f;
  for (int i = 0; i < 600; ++i) engine.Tick(kFrameSeconds);
}

// From here on the load stays as it is: no group spawns and no enemy dies.
inline void HoldLoad() {
  for (game::AIGroup* group : engine::FindObjectsOfType<game::AIGroup>(true))
    group->m_EnableSpawning = false;
  for (const auto& enemy : game::GameObjectsContainer::Instance()->enemiesCarContainer)
    if (enemy)
      if (auto* damage = enemy->GetComponent<game::VehicleDamage>()) damage->HP = 1e9f;
}

inline double LiveEnemies() {
  double live = 0.0;
  for (const auto& enemy : game::GameObjectsContainer::Instance()->enemiesCarContainer)
    if (enemy && enemy->activeInHierarchy()) ++live;
  return live;
}

}  // namespace bench
