#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "packages/vehicle/VehicleController.h"

namespace game {

inline constexpr const char* kDriveAction = "Drive";

// The player's car in a level or in the coin run; null while there is none.
vehicle::VehicleController* PlayerCar();

// The driving input as an action's argument, the same to the last bit when read back.
std::string WriteDrivingInput(const vehicle::DrivingInput& input);
std::optional<vehicle::DrivingInput> ReadDrivingInput(std::string_view text);

// Brackets the player's controls (keys, gamepad, the bot) on their object, so what they do
// inside their updates is the player's and is kept for a replay: the first scope opens, the
// last closes and keeps the driving input the controls left on the player's car when it
// changed.
class PlayerControlScope : public engine::Component {
 public:
  engine::Ref<PlayerControlScope> opening;  // set on the closing one

 protected:
  void Update() override;

 private:
  std::string before_;  // the player's driving input as the controls found it
};

// Puts the controls on the object between the two scopes.
void AddPlayerControls(engine::GameObject& object,
                       const std::function<void(engine::GameObject&)>& controls);

}  // namespace game
