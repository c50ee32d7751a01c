#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

class VehicleSelection;

// Puts the player's car on the showroom's turntable from the menu's first frame, so the title
// stands in front of it too, not only the garage: on the stand, with the garage `screen` whose
// cars it shows. A car the garage already shows is left as it is.
class ShowroomCar : public engine::Component {
 public:
  engine::Ref<VehicleSelection> screen;

 protected:
  void Start() override;
};

}  // namespace game
