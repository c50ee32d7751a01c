#pragma once

namespace game {

class VehicleSelection;

// The showroom's stage in the menu scene: a camera, a turntable and a model of every vehicle
// template on it, with the prices and statistics the vehicle screen shows.
class Showroom {
 public:
  static void Build(VehicleSelection& screen);
};

}  // namespace game
