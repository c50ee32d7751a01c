/*
 * Ties the game to the replay system in two ways. RegisterReplayActions maps action names to
 * operations on the object an action was made on, each answering whether it could be carried out.
 * AddReplayStateSources supplies the values that are hashed to compare game states: health,
 * nitrous, ammunition and run counters.
 */
#include "gameplay/replay/ReplayActions.h"

#include <sstream>

#include "combat/vehicle/VehicleDamage.h"
#include "combat/weapons/HealthScript.h"
#include "engine/GameObject.h"
#include "engine/replay/PlayerActions.h"
#include "engine/replay/StateHash.h"
#include "gameplay/coinrun/GameManager.h"
#include "gameplay/hud/HealthRecoveryPannel.h"
#include "gameplay/hud/RewardedItemPannel.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameStateHandler.h"
#include "gameplay/replay/PlayerControlScope.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/weapons/WeaponLauncher.h"
#include "ui/HoldButton.h"

namespace game {
namespace {

using engine::PlayerActions;

// Wraps a method without arguments as an action. The component is looked up when the action runs,
// so registering needs no object to exist; a missing object or component gives false and nothing
// is called.
template <class T>
void On(const std::string& name, void (T::*operation)()) {
  PlayerActions::Register(name, [operation](engine::GameObject* on, std::string_view) {
    T* target = on ? on->GetComponent<T>() : nullptr;
    if (target) (target->*operation)();
    return target != nullptr;
  });
}

bool Drive(engine::GameObject* on, std::string_view argument) {
  auto* car = on ? on->GetComponent<vehicle::VehicleController>() : nullptr;
  const std::optional<vehicle::DrivingInput> input = ReadDrivingInput(argument);
  // The input is replaced only when the car exists and the whole text could be read; otherwise it
  // stays as it was and the action reports failure.
  if (car && input) car->input = *input;
  return car && input;
}

bool Click(engine::GameObject* on, std::string_view argument) {
  auto* controller = on ? on->GetComponent<GameController>() : nullptr;
  // The recorded argument is passed on unchanged as the argument of BtnClick.
  if (controller) controller->BtnClick(std::string(argument));
  return controller != nullptr;
}

template <class T>
void Add(std::vector<engine::StateField>& fields, const engine::GameObject& object,
         const char* field, const T& value) {
  // Holds the hash and not the value, so a comparison can tell which field of which object
  // differs, but not by how much.
  fields.push_back({&object, field, engine::StateHash::Of(value)});
}

// Each component found adds its own field, so an object with several adds several and one with
// none adds nothing.
void AddGameState(const engine::GameObject& object, std::vector<engine::StateField>& fields) {
  if (const auto* damage = object.GetComponent<VehicleDamage>())
    Add(fields, object, "HP", damage->HP);
  if (const auto* health = object.GetComponent<HealthScript>())
    Add(fields, object, "health", health->currentHealth);
  if (const auto* car = object.GetComponent<vehicle::VehicleController>())
    Add(fields, object, "nitrous", car->nitrous);
  if (const auto* launcher = object.GetComponent<weapons::WeaponLauncher>()) {
    // Three values become one field, with the reloading flag as 0 or 1: five shots left, two full
    // clips and no reload give {5, 2, 0}. Changing the order or the members changes the hash.
    const int ammunition[3] = {launcher->shotsLeft, launcher->fullClips, launcher->reloading};
    Add(fields, object, "ammunition", ammunition);
  }
  if (const auto* state = object.GetComponent<GameStateHandler>()) {
    // The win and fail flags are hashed with the kill counts, so a run that ends differently shows
    // even when the kills agree.
    const int counters[4] = {state->enemiesKilled, state->totalEnimiesToKill,
                             state->isLevelWinCalledFlag, state->isLevelFailedCalledFlag};
    Add(fields, object, "counters", counters);
  }
  if (const auto* run = object.GetComponent<GameManager>()) {
    const int counters[4] = {run->coins, run->timeLeft, run->isGameOver, run->coinsEarned};
    Add(fields, object, "counters", counters);
  }
}

}  // namespace

void RegisterReplayActions() {
  // Pressing and letting go are separate actions, so the time between them is kept in a replay.
  On("GameController.GetButtonDownNOSGas", &GameController::GetButtonDownNOSGas);
  On("GameController.GetButtonUpNOSGas", &GameController::GetButtonUpNOSGas);
  On("GameController.GetButtonDownShootBullet", &GameController::GetButtonDownShootBullet);
  On("GameController.GetButtonUpShootBullet", &GameController::GetButtonUpShootBullet);
  On("GameController.GetButtonDownShootMissile", &GameController::GetButtonDownShootMissile);
  On("GameController.GetButtonUpShootMissile", &GameController::GetButtonUpShootMissile);
  On<GameController>("GameController.RecoverHealth", &GameController::RecoverHealth);
  On("RewardedItemPannel.Skip", &RewardedItemPannel::Skip);
  On("HealthRecoveryPannel.CancelHealthFill", &HealthRecoveryPannel::CancelHealthFill);
  // Registered directly because Press returns a result: the action also fails when the button
  // refuses, while On reports only whether the component was found.
  PlayerActions::Register("HoldButton.Press", [](engine::GameObject* on, std::string_view) {
    auto* button = on ? on->GetComponent<HoldButton>() : nullptr;
    return button && button->Press();
  });
  PlayerActions::Register("HoldButton.Release", [](engine::GameObject* on, std::string_view) {
    auto* button = on ? on->GetComponent<HoldButton>() : nullptr;
    return button && button->Release();
  });
  PlayerActions::Register("GameController.BtnClick", Click);
  // Uses the same constant as PlayerControlScope, so the name recorded and the name looked up
  // cannot drift apart.
  PlayerActions::Register(kDriveAction, Drive);
}

void AddReplayStateSources() { engine::StateHash::AddSource(AddGameState); }

}  // namespace game
