/*
 * Sets up a level when it awakes and answers whether the run is won or lost. Awake spawns the
 * chosen vehicle, publishes it in the registry and copies the kill target into the run's state and
 * the HUD. The two checks merely read that shared state: the caller must set the outcome flags,
 * after which both return false.
 */
#include "gameplay/level/LevelController.h"

#include <string>

#include "combat/vehicle/VehicleDamage.h"
#include "engine/Engine.h"
#include "engine/Translation.h"
#include "engine/ui/Text.h"
#include "foundation/GameDebugExtensions.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/GameStateHandler.h"
#include "packages/vehicle/ChaseCamera.h"
#include "persistence/PlayerPrefsHandler.h"

namespace game {
namespace {

// The stored vehicle, or vehicle 0 (always owned) when the store names none that exists.
const engine::GameObject* SelectedVehicle(const PrefabsContainer& prefabs) {
  const int selected = PlayerPrefsHandler::PlayerSelected();
  const auto& vehicles = prefabs.playerPrefabs;
  // The range is tested before indexing: with 5 vehicles, a stored 7 or -1 falls through to
  // vehicle 0, as does an empty slot.
  if (selected >= 0 && selected < static_cast<int>(vehicles.size()) &&
      vehicles[static_cast<std::size_t>(selected)])
    return vehicles[static_cast<std::size_t>(selected)].get();
  GameDebugExtensions::LogError(
      "There is no vehicle " + std::to_string(selected) + "; vehicle 0 is driven instead", true);
  // May still be null if the list or its first slot is empty; Awake handles that case.
  return vehicles.empty() ? nullptr : vehicles.front().get();
}

bool RunEnded(const GameStateHandler& state) {
  return state.isLevelWinCalledFlag || state.isLevelFailedCalledFlag;
}

}  // namespace

void LevelController::Awake() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  const PrefabsContainer* prefabs = registry ? registry->prefabsContainer.get() : nullptr;
  const engine::GameObject* original = prefabs ? SelectedVehicle(*prefabs) : nullptr;
  if (original) {
    engine::GameObject& player = engine::Instantiate(*original);
    // Without a spawn point the vehicle stays where Instantiate put it.
    if (engine::GameObject* spawn = playerPosition.get()) {
      player.transform().SetPosition(spawn->transform().position());
      player.transform().SetRotation(spawn->transform().rotation());
    }
    // From here on the registry's component lookups can succeed; before this they return null.
    registry->player = &player;
    if (vehicle::ChaseCamera* chase = registry->mainCameraChaseScript.get())
      chase->target = &player;
  } else {
    GameDebugExtensions::LogError("The level has no vehicle to spawn", this, true);
  }

  // Done even when no vehicle was spawned, so the target and its label still match the level.
  if (GameStateHandler* state = GameStateHandler::Instance()) state->totalEnimiesToKill = tagetkill;
  if (engine::Text* target = registry ? registry->ui.targetKillText.get() : nullptr)
    target->text = engine::FormatNumber(tagetkill);
}

// Uses >= so that kills beyond the target still win: 11 of 10 counts. A target of 0 is met from
// the start.
bool LevelController::CheckLevelWinCondition() const {
  const GameStateHandler* state = GameStateHandler::Instance();
  return state && !RunEnded(*state) && state->enemiesKilled >= state->totalEnimiesToKill;
}

// A missing vehicle or damage component does not count as a loss. If the last kill and the
// player's destruction coincide, both checks can be true, and the caller's order decides.
bool LevelController::CheckLevelFailCondition() const {
  const GameStateHandler* state = GameStateHandler::Instance();
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  const VehicleDamage* damage = registry ? registry->Player_Damage_Component() : nullptr;
  return state && !RunEnded(*state) && damage && damage->HP <= 0.0f;
}

}  // namespace game
