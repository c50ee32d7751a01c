/*
 * Picks the car to show at start, unless one is already active.
 */
#include "frontend/showroom/ShowroomCar.h"

#include <algorithm>

#include "foundation/OtherExtentions.h"
#include "frontend/menu/VehicleSelection.h"
#include "persistence/PlayerPrefsHandler.h"

namespace game {

void ShowroomCar::Start() {
  VehicleSelection* garage = screen.get();
  if (!garage || garage->vehicles.empty()) return;
  for (const auto& car : garage->vehicles)
    if (car && car->activeSelf()) return;
  const int last = static_cast<int>(garage->vehicles.size()) - 1;
  // With 5 cars a stored 7 becomes 4 and a negative value 0; the empty check above keeps `last`
  // from being -1.
  garage->currentVehicle = std::clamp(PlayerPrefsHandler::PlayerSelected(), 0, last);
  OtherExtentions::SetActive(garage->vehicles[static_cast<std::size_t>(garage->currentVehicle)],
                             true);
}

}  // namespace game
