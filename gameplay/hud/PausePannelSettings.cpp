/*
 * Keeps three things in step when the player picks a control scheme: the vehicle's live input
 * mode, the stored choice and the two highlighted images. Opening the panel only reads the
 * vehicle's mode and highlights the match; the stored key is not consulted.
 */
#include "gameplay/hud/PausePannelSettings.h"

#include "gameplay/level/GameObjectsContainer.h"
#include "packages/vehicle/VehicleController.h"
#include "persistence/PersistentKeys.h"
#include "ui/ChoiceLook.h"

namespace game {
namespace {

vehicle::VehicleController* PlayerVehicle() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  return registry ? registry->Player_Vehicle_Component() : nullptr;
}

// Without a player vehicle this does nothing, yet the callers still store the choice and update
// the images.
void SetInputMode(vehicle::InputMode mode) {
  if (vehicle::VehicleController* vehicle = PlayerVehicle()) vehicle->inputMode = mode;
}

}  // namespace

void PausePannelSettings::OnEnable() {
  const vehicle::VehicleController* vehicle = PlayerVehicle();
  if (!vehicle) return;
  switch (vehicle->inputMode) {
    case vehicle::InputMode::TouchButtons:
      ShowChoice(false);
      break;
    case vehicle::InputMode::SteeringWheel:
      ShowChoice(true);
      break;
    // Another input mode leaves both images as they were.
    default:
      break;
  }
}

void PausePannelSettings::SelectSteeringWheel() {
  SetInputMode(vehicle::InputMode::SteeringWheel);
  // 1 stands for the wheel, 0 for the touch buttons.
  keys::controls.Set(1);
  ShowChoice(true);
}

void PausePannelSettings::SelectTouchControl() {
  SetInputMode(vehicle::InputMode::TouchButtons);
  keys::controls.Set(0);
  ShowChoice(false);
}

void PausePannelSettings::ShowChoice(bool steeringWheelChosen) const {
  // The game:: prefix is needed: a plain ShowChoice would find this member and hide the free
  // function.
  if (engine::Image* wheel = steeringWheel.get())
    game::ShowChoice(*wheel, steeringWheelChosen, selectedSprite, nonSelectedSprite);
  if (engine::Image* touch = touchControlsImage.get())
    game::ShowChoice(*touch, !steeringWheelChosen, selectedSprite, nonSelectedSprite);
}

}  // namespace game
