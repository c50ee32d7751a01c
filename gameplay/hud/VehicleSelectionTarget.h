#pragma once

namespace game {

// The vehicle-selection screen as the tutorial panel on it sees it: the tutorial sends the
// player into a test drive with a chosen vehicle.
class VehicleSelectionTarget {
 public:
  virtual ~VehicleSelectionTarget() = default;
  virtual void SelectMonsterTruck(int no) = 0;
  virtual void Continue() = 0;
};

}  // namespace game
