/*
 * Marks what the player's controls do during a frame and records the driving input they leave. The
 * opening scope notes the input before the controls run, and the closing one compares it
 * afterwards and records a Drive action if it differs. Input travels as one line of text, which
 * ReadDrivingInput turns back into values.
 */
#include "gameplay/replay/PlayerControlScope.h"

#include <sstream>

#include "engine/Engine.h"
#include "engine/replay/PlayerActions.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "persistence/Constants.h"

namespace game {
// The coin run keeps no registry: its car is the one tagged "Player".
vehicle::VehicleController* PlayerCar() {
  // An existing registry decides alone: if it has no car, the tag search is not tried.
  if (GameObjectsContainer* registry = GameObjectsContainer::Instance())
    return registry->Player_Vehicle_Component();
  for (engine::GameObject* object : engine::FindGameObjectsWithTag(Constants::playerTag))
    if (auto* car = object->GetComponent<vehicle::VehicleController>()) return car;
  return nullptr;
}

namespace {

std::string CurrentInput() {
  const vehicle::VehicleController* car = PlayerCar();
  return car ? WriteDrivingInput(car->input) : std::string();
}

}  // namespace

// The order is throttle, brake, steering, handbrake, boost, parted by single spaces;
// ReadDrivingInput relies on it.
std::string WriteDrivingInput(const vehicle::DrivingInput& input) {
  using engine::PlayerActions;
  return PlayerActions::Number(input.throttle) + " " + PlayerActions::Number(input.brake) + " " +
         PlayerActions::Number(input.steering) + " " + (input.handbrake ? "1" : "0") + " " +
         (input.boost ? "1" : "0");
}

std::optional<vehicle::DrivingInput> ReadDrivingInput(std::string_view text) {
  std::string_view parts[5];
  for (auto& part : parts) {
    // Without another space the part takes the rest of the text, and missing parts stay empty and
    // are refused below.
    const std::size_t end = std::min(text.find(' '), text.size());
    part = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  using engine::PlayerActions;
  const auto throttle = PlayerActions::ReadNumber(parts[0]);
  const auto brake = PlayerActions::ReadNumber(parts[1]);
  const auto steering = PlayerActions::ReadNumber(parts[2]);
  const auto flag = [](std::string_view part) { return part == "1" || part == "0"; };
  // Text left after the fifth part is refused, as is a flag other than 0 or 1.
  if (!throttle || !brake || !steering || !flag(parts[3]) || !flag(parts[4]) || !text.empty())
    return std::nullopt;
  return vehicle::DrivingInput{*throttle, *brake, *steering, parts[3] == "1", parts[4] == "1"};
}

void PlayerControlScope::Update() {
  // A scope with no opening partner is itself the opening one.
  PlayerControlScope* first = opening.get();
  if (!first) {
    engine::PlayerActions::OpenControls();
    if (engine::PlayerActions::Recording()) before_ = CurrentInput();
    return;
  }
  if (engine::PlayerActions::Recording()) {
    const std::string after = CurrentInput();
    // The text is empty only when there is no car, so the PlayerCar() call below has one to
    // return.
    if (after != first->before_ && !after.empty()) {
      const engine::PlayerAct act(kDriveAction, &PlayerCar()->gameObject(), after);
    }
  }
  engine::PlayerActions::CloseControls();
}

void AddPlayerControls(engine::GameObject& object,
                       const std::function<void(engine::GameObject&)>& controls) {
  // The order of adding matters: the controls have to update after the opening scope and before
  // the closing one.
  auto& opening = object.AddComponent<PlayerControlScope>();
  controls(object);
  object.AddComponent<PlayerControlScope>().opening = &opening;
}

}  // namespace game
