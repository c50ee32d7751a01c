/*
 * Starts the additive load of the environment when the registry awakes and finds the player's
 * components on demand. The lookups are lazy because LevelController sets the player in its own
 * Awake, which may come after the first request.
 */
#include "gameplay/level/GameObjectsContainer.h"

#include "combat/vehicle/VehicleDamage.h"
#include "foundation/GameDebugExtensions.h"
#include "gameplay/level/GameController.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/weapons/WeaponController.h"
#include "ui/SceneLoader.h"

namespace game {
namespace {

const std::string kEnvironmentScene = "EnviornmentScene";

// Looks again only while the player exists and the cache is empty.
template <class T, class Find>
T* Resolve(engine::Ref<T>& cache, const engine::Ref<engine::GameObject>& player, Find find) {
  // A failed search leaves the cache empty, so the next call tries again. A filled cache is not
  // compared with the player, so assigning another vehicle does not by itself refresh it.
  if (!cache)
    if (engine::GameObject* vehicle = player.get()) cache = find(*vehicle);
  return cache.get();
}

}  // namespace

void GameObjectsContainer::Awake() {
  Singleton::Awake();
  // An instance already marked for destruction must stop here, or it would load the environment as
  // well.
  if (IsDestroying()) return;
  SceneLoader* loader = AssetsLoader.get();
  if (!loader) {
    GameDebugExtensions::LogWarning(
        "The gameplay registry has no AssetsLoader to bring the "
        "environment in",
        this, true);
    return;
  }
  loader->sceneName_s = kEnvironmentScene;
  // The scene name is set first, so code that runs on activation can already read it.
  loader->gameObject().SetActive(true);
  loader->LoadScene(kEnvironmentScene, engine::LoadSceneMode::Additive);
}

void GameObjectsContainer::Start() { gameController = engine::FindObjectOfType<GameController>(); }

weapons::WeaponController* GameObjectsContainer::Player_Weapons_Component() {
  return Resolve(player_Weapons_Component, player, [](engine::GameObject& vehicle) {
    return vehicle.GetComponentInChildren<weapons::WeaponController>();
  });
}

VehicleDamage* GameObjectsContainer::Player_Damage_Component() {
  return Resolve(player_Damage_Component, player, [](engine::GameObject& vehicle) {
    return vehicle.GetComponentInChildren<VehicleDamage>();
  });
}

// Searches the vehicle's root object alone, unlike the other two, which include its children.
vehicle::VehicleController* GameObjectsContainer::Player_Vehicle_Component() {
  return Resolve(player_Vehicle_Component, player, [](engine::GameObject& vehicle) {
    return vehicle.GetComponent<vehicle::VehicleController>();
  });
}

void GameObjectsContainer::SetChaseDamping(float rotation, float height) {
  if (vehicle::ChaseCamera* camera = mainCameraChaseScript.get()) {
    camera->rotationDamping = rotation;
    camera->heightDamping = height;
  }
}

}  // namespace game
